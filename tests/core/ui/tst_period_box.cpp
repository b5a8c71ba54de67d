#include "testenv.h"
#include "testregistry.h"

#include "core/ui/period_box.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

// A screen with the period box over a grey box (disabled, as the boxes of a
// stored month are) and a box that takes the focus. The arrows step the
// month as a screen's arrows do; the refreshes are counted.
struct Screen {
    QWidget w;
    QGroupBox *donem = new QGroupBox(&w);
    QLineEdit *gri = new QLineEdit(&w);
    QLineEdit *kutu = new QLineEdit(&w);
    std::array<QPushButton *, 4> oklar{};
    std::array<QLineEdit *, 2> zaman{};
    QLabel *baslik = nullptr;
    int yenileme = 0;

    Screen()
    {
        core::DonemKutusuKur(donem, oklar, zaman, baslik, {});
        zaman[0]->setText(QStringLiteral("2016"));
        zaman[1]->setText(QStringLiteral("7"));
        gri->setObjectName(QStringLiteral("gri"));
        gri->setText(QStringLiteral("26"));
        gri->setEnabled(false);
        kutu->setObjectName(QStringLiteral("kutu"));
        auto *sutun = new QVBoxLayout(&w);
        sutun->addWidget(donem);
        sutun->addWidget(gri);
        sutun->addWidget(kutu);
        for (int i = 2; i < 4; ++i)
            QObject::connect(oklar[size_t(i)], &QPushButton::clicked, &w, [this, i] {
                const int ay = zaman[1]->text().toInt() + (i == 3 ? 1 : -1);
                if (ay >= 1 && ay <= 12)
                    zaman[1]->setText(QString::number(ay));
                ++yenileme;
            });
    }
};

// A key where the clerk's keys go: the focus, or the window when nothing
// holds it.
void tus(QWidget *window, Qt::Key key)
{
    QWidget *hedef = QApplication::focusWidget();
    QTest::keyClick(hedef ? hedef : window, key);
}

} // namespace

class TestPeriodBox : public QObject {
    Q_OBJECT
private slots:
    // Keys: digits typed, "!" Enter, "." Tab, ":" Backtab; "g" a click on
    // the grey box, "k" a click on the other box.
    void typedMonthAndLeaving_data()
    {
        QTest::addColumn<QString>("tuslar");
        QTest::addColumn<QString>("ay");
        QTest::addColumn<QString>("odak"); // where the focus ends: "ay", "kutu", "" (nowhere)
        QTest::newRow("Enter takes a lone 1") << "1!" << "1" << "ay";
        QTest::newRow("Tab takes a lone 1 as Enter does") << "1." << "1" << "kutu";
        QTest::newRow("Backtab takes a lone 1 too") << "1:" << "1" << "";
        QTest::newRow("01 then Tab") << "01." << "1" << "kutu";
        QTest::newRow("Tab with nothing typed only moves on") << "." << "7" << "kutu";
        QTest::newRow("a click on a grey box takes the keys from the box") << "02g5" << "2" << "";
        QTest::newRow("a click on a grey box takes a lone 1") << "1g" << "1" << "";
        QTest::newRow("a click on another box takes the keys") << "02k5" << "2" << "kutu";
        QTest::newRow("typing goes on after a click on the box itself") << "02a5" << "5" << "ay";
    }
    void typedMonthAndLeaving()
    {
        QFETCH(QString, tuslar);
        testing::TestEnv env;
        Screen s;
        s.w.show();
        QVERIFY(QTest::qWaitForWindowActive(&s.w));
        s.zaman[1]->setFocus();
        for (const QChar c : tuslar) {
            if (c == u'g')
                QTest::mouseClick(s.gri, Qt::LeftButton);
            else if (c == u'k')
                QTest::mouseClick(s.kutu, Qt::LeftButton);
            else if (c == u'a')
                QTest::mouseClick(s.zaman[1], Qt::LeftButton);
            else
                tus(&s.w, c == u'!' ? Qt::Key_Return
                          : c == u'.' ? Qt::Key_Tab
                          : c == u':' ? Qt::Key_Backtab
                                      : Qt::Key(Qt::Key_0 + c.digitValue()));
        }
        QTEST(s.zaman[1]->text(), "ay");
        QFETCH(QString, odak);
        QWidget *beklenen = odak == "ay" ? s.zaman[1] : odak == "kutu" ? s.kutu : nullptr;
        if (beklenen)
            QCOMPARE(QApplication::focusWidget(), beklenen);
        else
            QVERIFY(QApplication::focusWidget() != s.zaman[1] && QApplication::focusWidget() != s.kutu);
        QCOMPARE(s.gri->text(), QStringLiteral("26"));
    }

    // A screen that keeps its month (its question answered with "stay")
    // ends a typed walk at the first step instead of asking at each.
    void keptStepEndsTheWalk()
    {
        testing::TestEnv env;
        Screen s;
        QObject::disconnect(s.oklar[3], nullptr, &s.w, nullptr);
        QObject::connect(s.oklar[3], &QPushButton::clicked, &s.w, [&s] { ++s.yenileme; });
        s.w.show();
        QVERIFY(QTest::qWaitForWindowActive(&s.w));
        s.zaman[1]->setFocus();
        QTest::keyClick(s.zaman[1], Qt::Key_1);
        QTest::keyClick(s.zaman[1], Qt::Key_1);
        QCOMPARE(s.zaman[1]->text(), QStringLiteral("7"));
        QCOMPARE(s.yenileme, 1);
    }
};

PERSONEL_TEST(TestPeriodBox);
#include "tst_period_box.moc"
