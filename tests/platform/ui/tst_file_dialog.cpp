/*
 * Shows Qt's file dialog as the program sets it up and checks what the user sees on a Turkish
 * setup. Each test makes a Raporlar folder holding a subfolder and a Bordro.pdf file. It then
 * builds a save dialog, applies installQtTranslations and setUpFileDialog, and shows it. It finds
 * the dialog's inner tree view by object name and waits until both entries are listed. The first
 * test checks type texts and column widths. The second checks size and date formats and that
 * clicking the file replaces the proposed name.
 */
#include "testenv.h"
#include "testregistry.h"

#include "platform/ui/messages.h"
#include "platform/ui/translations.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QRegularExpression>
#include <QTreeView>

using namespace platform::ui;

// Qt's file dialog as the program shows it ("Rapor Kayıt" and the others).
class TestFileDialog : public QObject {
    Q_OBJECT
private slots:
    // In a folder holding a folder and a PDF file: the types are Turkish,
    // and no column, nor its header, is cut on a 1366 × 768 screen.
    void typesInTurkishAndColumnsWhole()
    {
        testing::TestEnv env;
        installQtTranslations();
        const QString folder = env.root() + "/Raporlar";
        QVERIFY(QDir().mkpath(folder + "/Eski Raporlar"));
        QFile pdf(folder + "/Bordro.pdf");
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.close();

        QFileDialog dialog(nullptr, QStringLiteral("Rapor Kayıt"), folder + "/Bordro_2026.pdf",
                           QStringLiteral("PDF Dosyası (*.pdf)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        setUpFileDialog(dialog);
        dialog.show();
        auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(view && view->isVisible());
        QAbstractItemModel *model = view->model();
        // QTRY_COMPARE polls until timeout because the folder listing may fill in after show
        // returns.
        QTRY_COMPARE(model->rowCount(view->rootIndex()), 2);

        QStringList types;
        for (int row = 0; row < 2; ++row)
            types << model->index(row, 2, view->rootIndex()).data().toString();
        types.sort();
        // Sorting first makes the check independent of the row order the view uses.
        QCOMPARE(types, (QStringList{"Klasör", "PDF Dosyası"}));

        QVERIFY(dialog.width() <= 1366 && dialog.height() <= 768);
        QHeaderView *header = view->header();
        // Column 0, the name column, is left out here because it takes the leftover width and is
        // checked after the loop.
        for (int col = 1; col < header->count(); ++col) {
            const QString title = model->headerData(col, Qt::Horizontal).toString();
            // The cast reaches the public base declaration of sizeHintForColumn, and the virtual
            // call still runs the tree view's version.
            const int widest = static_cast<QAbstractItemView *>(view)->sizeHintForColumn(col);
            QVERIFY2(header->sectionSize(col) >= widest, qPrintable(title));
            // Strictly wider than the title's pixel advance, so the header text has room and is
            // not elided.
            QVERIFY2(header->sectionSize(col) > header->fontMetrics().horizontalAdvance(title), qPrintable(title));
        }
        // The name column takes what is left and stays on the screen.
        QVERIFY(header->sectionPosition(header->count() - 1) + header->sectionSize(header->count() - 1)
                <= view->viewport()->width());
    }

    // Sizes and dates as a Turkish machine shows them, whatever the
    // system's language (the suite runs under C too); the dialog still
    // proposes its name and takes a file chosen in the view.
    void sizesAndDatesInTurkish()
    {
        testing::TestEnv env;
        installQtTranslations();
        const QString folder = env.root() + "/Raporlar";
        QVERIFY(QDir().mkpath(folder + "/Eski Raporlar"));
        QFile pdf(folder + "/Bordro.pdf");
        QVERIFY(pdf.open(QIODevice::ReadWrite));
        // 67000 / 1024 = 65.429…, which rounds to 65,43 KiB with the Turkish decimal comma.
        QVERIFY(pdf.write(QByteArray(67000, 'x')) == 67000); // 65,43 KiB
        QVERIFY(pdf.setFileTime(QDateTime(QDate(2026, 12, 15), QTime(16, 5, 42)), QFileDevice::FileModificationTime));
        pdf.close();

        QFileDialog dialog(nullptr, QStringLiteral("Rapor Kayıt"), folder + "/Bordro_2026.pdf",
                           QStringLiteral("PDF Dosyası (*.pdf)"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        setUpFileDialog(dialog);
        dialog.show();
        auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(view);
        QAbstractItemModel *model = view->model();
        QTRY_COMPARE(model->rowCount(view->rootIndex()), 2);
        QModelIndex file, subfolder;
        for (int row = 0; row < 2; ++row) {
            const QModelIndex name = model->index(row, 0, view->rootIndex());
            (name.data().toString() == QLatin1String("Bordro.pdf") ? file : subfolder) = name;
        }
        // Polled because the size column can fill in later than the row itself.
        QTRY_COMPARE(file.siblingAtColumn(1).data().toString(), QStringLiteral("65,43 KiB"));
        QCOMPARE(file.siblingAtColumn(3).data().toString(), QStringLiteral("15.12.2026 16:05"));
        // A folder shows no size text.
        QCOMPARE(subfolder.siblingAtColumn(1).data().toString(), QString());
        // The subfolder's time was not set, so only the day.month.year hour:minute shape is
        // checked.
        QVERIFY(subfolder.siblingAtColumn(3).data().toString().contains(
            QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$"))));

        auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        // Before any click, the name field holds the file name part of the path the dialog was
        // opened with.
        QCOMPARE(name->text(), QStringLiteral("Bordro_2026.pdf"));
        // Clicking the file's row in the view puts its name into the name field, and selectedFiles
        // then reports its full path.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(file).center());
        QCOMPARE(name->text(), QStringLiteral("Bordro.pdf"));
        QCOMPARE(dialog.selectedFiles(), QStringList{folder + "/Bordro.pdf"});
    }
};

PERSONEL_TEST(TestFileDialog);
#include "tst_file_dialog.moc"
