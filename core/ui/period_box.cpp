#include "core/ui/period_box.h"

#include "core/ui/actions.h"
#include "core/ui/screen_parts.h"

#include <QGridLayout>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>

namespace core {

namespace {

// The keyboard of the year and month boxes: the arrow keys step the box's
// own value, Page Up and Page Down the year; each key presses the arrow
// button that does the same, so the screen refreshes as for a click.
class DonemKlavyesi : public QObject {
public:
    DonemKlavyesi(QObject *parent, const std::array<QPushButton *, 4> &oklar, const std::array<QLineEdit *, 2> &kutular)
        : QObject(parent), m_oklar(oklar), m_kutular(kutular)
    {
        // A click elsewhere takes the keyboard from the boxes, also where it
        // lands on a box that takes no focus (a disabled one).
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        return core::RunAction(parent(), false, [&]() -> bool {
            if (event->type() == QEvent::MouseButtonPress) {
                tiklandi(watched);
                return false;
            }
            if (event->type() == QEvent::FocusOut) {
                for (int kutu = 0; kutu < 2; ++kutu)
                    if (watched == m_kutular[size_t(kutu)] && !m_yazilan[size_t(kutu)].isEmpty())
                        bitir(kutu);
                return false;
            }
            if (event->type() != QEvent::KeyPress)
                return false;
            const int kutu = watched == m_kutular[0] ? 0 : watched == m_kutular[1] ? 1 : -1;
            if (kutu < 0)
                return false;
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
                return false;
            if (key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9) {
                yaz(kutu, QChar(u'0' + (key->key() - Qt::Key_0)));
                return true;
            }
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !m_yazilan[size_t(kutu)].isEmpty()) {
                bitir(kutu);
                return true;
            }
            // Tab takes what was typed as Enter does, then moves on.
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && !m_yazilan[size_t(kutu)].isEmpty()) {
                bitir(kutu);
                return false;
            }
            m_yazilan[size_t(kutu)].clear();
            int ok = -1;
            switch (key->key()) {
            case Qt::Key_Up:
            case Qt::Key_Plus:
                ok = kutu == 0 ? 1 : 3;
                break;
            case Qt::Key_Down:
            case Qt::Key_Minus:
                ok = kutu == 0 ? 0 : 2;
                break;
            case Qt::Key_PageUp:
                ok = 1;
                break;
            case Qt::Key_PageDown:
                ok = 0;
                break;
            default:
                return false;
            }
            if (m_oklar[size_t(ok)]->isEnabled())
                m_oklar[size_t(ok)]->click();
            return true;
        });
    }

private:
    void tiklandi(QObject *hedef)
    {
        auto *w = qobject_cast<QWidget *>(hedef);
        QWidget *odak = QApplication::focusWidget();
        if (!w || !odak || (odak != m_kutular[0] && odak != m_kutular[1]))
            return;
        // The boxes and their arrows keep it.
        for (QWidget *kendi : {static_cast<QWidget *>(m_kutular[0]), static_cast<QWidget *>(m_kutular[1]),
                               static_cast<QWidget *>(m_oklar[0]), static_cast<QWidget *>(m_oklar[1]),
                               static_cast<QWidget *>(m_oklar[2]), static_cast<QWidget *>(m_oklar[3])})
            if (w == kendi)
                return;
        if (w->window() == odak->window())
            odak->clearFocus();
    }

    // A typed year goes when its fourth digit is typed, a month when no
    // further digit could follow (or at Enter: "1" is January).
    void yaz(int kutu, QChar rakam)
    {
        QString &yazilan = m_yazilan[size_t(kutu)];
        yazilan += rakam;
        if (kutu == 0 ? yazilan.size() >= 4 : (yazilan.size() >= 2 || yazilan.toInt() >= 2))
            bitir(kutu);
    }

    void bitir(int kutu)
    {
        const int hedef = m_yazilan[size_t(kutu)].toInt();
        m_yazilan[size_t(kutu)].clear();
        const int simdi = m_kutular[size_t(kutu)]->text().toInt();
        const bool gecerli = kutu == 0 ? hedef >= 1900 && hedef <= 2199 : hedef >= 1 && hedef <= 12;
        if (!gecerli) {
            QApplication::beep();
            return;
        }
        // The arrows step one at a time; the months of one year never wrap.
        QPushButton *ileri = m_oklar[size_t(kutu == 0 ? 1 : 3)];
        QPushButton *geri = m_oklar[size_t(kutu == 0 ? 0 : 2)];
        // A step the screen keeps back (its question answered with "stay")
        // ends the walk.
        for (int adim = 0, fark = std::abs(hedef - simdi); adim < fark; ++adim) {
            const QString once = m_kutular[size_t(kutu)]->text();
            (hedef > simdi ? ileri : geri)->click();
            if (m_kutular[size_t(kutu)]->text() == once)
                break;
        }
    }

    std::array<QPushButton *, 4> m_oklar;
    std::array<QLineEdit *, 2> m_kutular;
    std::array<QString, 2> m_yazilan;
};

} // namespace

void DonemKutusuKur(QGroupBox *box, std::array<QPushButton *, 4> &ZamanSec, std::array<QLineEdit *, 2> &TXTzaman,
                    QLabel *&baslik, const DonemKutusuOlculeri &olculer)
{
    const char *oklar[4] = {"<", ">", "<", ">"};
    for (int i = 0; i < 4; ++i) {
        ZamanSec[i] = makeButton(box, QStringLiteral("ZamanSec_%1").arg(i), QString::fromLatin1(oklar[i]));
        ZamanSec[i]->setFixedSize(olculer.ok, olculer.satir);
    }
    for (int i = 0; i < 2; ++i) {
        TXTzaman[i] = makeBox(box, QStringLiteral("TXTzaman_%1").arg(i), i == 0 ? 4 : 2);
        TXTzaman[i]->setReadOnly(true);
        TXTzaman[i]->setAlignment(Qt::AlignCenter);
        TXTzaman[i]->setFixedSize(i == 0 ? olculer.yil : olculer.ay, olculer.satir);
        TXTzaman[i]->setFocusPolicy(Qt::StrongFocus);
    }
    auto *klavye = new DonemKlavyesi(box, ZamanSec, TXTzaman);
    for (QLineEdit *kutu : TXTzaman)
        kutu->installEventFilter(klavye);
    baslik = new QLabel(box);
    baslik->setObjectName(QStringLiteral("lblGoster_4"));
    baslik->setAlignment(Qt::AlignCenter);
    QFont kalin = baslik->font();
    kalin.setBold(true);
    if (olculer.baslikPunto > 0)
        kalin.setPointSize(olculer.baslikPunto);
    baslik->setFont(kalin);

    auto *donem = new QGridLayout(box);
    donem->setContentsMargins(olculer.kenar, 2, olculer.kenar, 2);
    donem->setHorizontalSpacing(2);
    donem->setVerticalSpacing(2);
    donem->addWidget(ZamanSec[0], 0, 0);
    donem->addWidget(TXTzaman[0], 0, 1);
    donem->addWidget(ZamanSec[1], 0, 2);
    donem->setColumnStretch(3, 1);
    donem->addWidget(ZamanSec[2], 0, 4);
    donem->addWidget(TXTzaman[1], 0, 5);
    donem->addWidget(ZamanSec[3], 0, 6);
    donem->addWidget(baslik, 1, 0, 1, 7);
}

} // namespace core
