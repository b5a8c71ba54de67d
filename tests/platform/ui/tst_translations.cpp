/*
 * Checks that installQtTranslations gives Qt's own standard buttons and its non-native file dialog
 * Turkish texts. initTestCase installs the translations once for all later tests, and calls it
 * twice to show a repeated call still succeeds. Buttons are checked on a QMessageBox and a
 * QDialogButtonBox alike.
 */
#include "testregistry.h"

#include "platform/ui/translations.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace platform::ui;

namespace {
// An ampersand marks a button's mnemonic letter; dropping every one lets the comparison ignore
// which letter is underlined.
QString withoutMnemonic(QString text) { return text.remove(QLatin1Char('&')); }
} // namespace

class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY(installQtTranslations());
        QVERIFY(installQtTranslations()); // a second call changes nothing
    }

    void standardButtonsAreTurkish_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("text");
        QTest::newRow("ok") << int(QMessageBox::Ok) << QStringLiteral("Tamam");
        QTest::newRow("yes") << int(QMessageBox::Yes) << QStringLiteral("Evet");
        QTest::newRow("no") << int(QMessageBox::No) << QStringLiteral("Hayır");
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << QStringLiteral("İptal");
    }
    void standardButtonsAreTurkish()
    {
        QFETCH(int, button);
        QFETCH(QString, text);
        QMessageBox box;
        // One int is cast to both enums, which works because QMessageBox and QDialogButtonBox give
        // their standard buttons the same values.
        box.setStandardButtons(QMessageBox::StandardButton(button));
        QCOMPARE(withoutMnemonic(box.button(QMessageBox::StandardButton(button))->text()), text);
        const QDialogButtonBox buttons{QDialogButtonBox::StandardButtons(button)};
        QCOMPARE(withoutMnemonic(buttons.button(QDialogButtonBox::StandardButton(button))->text()), text);
    }

    void fileDialogIsTurkish()
    {
        QFileDialog dialog;
        // Only Qt's own dialog is made of QLabel children that can be found; a native dialog has
        // no such widgets.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        QStringList labels;
        for (const QLabel *label : dialog.findChildren<QLabel *>())
            labels << withoutMnemonic(label->text());
        // On failure the message lists every label text, separated by a bar.
        QVERIFY2(!labels.contains(QStringLiteral("Look in:")), qPrintable(labels.join(QLatin1Char('|'))));
        QVERIFY2(labels.contains(QStringLiteral("Dosya adı:")), qPrintable(labels.join(QLatin1Char('|'))));
    }
};

PERSONEL_TEST(TestTranslations);
#include "tst_translations.moc"
