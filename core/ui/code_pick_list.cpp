/*
 * Builds a framed list with two buttons whose order depends on iptalOnde, hidden until the owning
 * screen shows it. Button clicks, double clicks and the list's key presses (taken through an event
 * filter) either reach tus or emit secildi and iptalEdildi directly. Every one of these runs as a
 * screen action, so an exception is reported and never reaches Qt. ListeDoldur reads lines from
 * the sabit database, then sigdir widens the frame to fit them. m_yazilan holds the digits typed
 * so far; it is cleared by a fill, Escape, Enter and any other key without Ctrl or Alt.
 */
#include "core/ui/code_pick_list.h"

#include "core/ui/actions.h"
#include "core/ui/data_access.h"
#include "core/ui/error_box.h"
#include "core/ui/keyboard.h"
#include "core/ui/screen_parts.h"

#include "platform/ui/messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

namespace core {

KodSecimListesi::KodSecimListesi(QWidget *parent, const QString &secAdi, const QString &iptalAdi, bool iptalOnde)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("XPFrm"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    lstBox = new QListWidget(this);
    lstBox->setObjectName(QStringLiteral("lstBox"));
    auto *buttons = new QHBoxLayout;
    if (iptalOnde) {
        iptal = makeButton(this, iptalAdi, QStringLiteral("İptal"));
        sec = makeButton(this, secAdi, QStringLiteral("Seç"));
        buttons->addWidget(iptal);
        buttons->addWidget(sec);
    } else {
        sec = makeButton(this, secAdi, QStringLiteral("Seç"));
        iptal = makeButton(this, iptalAdi, QStringLiteral("İptal"));
        buttons->addStretch();
        buttons->addWidget(sec);
        buttons->addWidget(iptal);
    }
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lstBox, 1);
    layout->addLayout(buttons);
    hide();
    // The button and a double click on a line both emit secildi directly, without the Enter checks
    // in tus. The clicked item is dropped because secildi takes no arguments.
    core::connectAction(sec, &QPushButton::clicked, this, &KodSecimListesi::secildi);
    core::connectAction(lstBox, &QListWidget::itemDoubleClicked, this, &KodSecimListesi::secildi);
    core::connectAction(iptal, &QPushButton::clicked, this, &KodSecimListesi::iptalEdildi);
    lstBox->installEventFilter(this);
}

bool KodSecimListesi::bosIseBildir() const
{
    // Only an empty list is reported, so this is meaningful after a fill.
    if (lstBox->count() > 0)
        return false;
    platform::ui::MsgBox(QStringLiteral("Bu alan için tanımlı bir kod bulunmamaktadır."), platform::ui::vbExclamation,
                         QStringLiteral("DİKKAT"));
    return true;
}

bool KodSecimListesi::eventFilter(QObject *watched, QEvent *event)
{
    // If the filter body fails, it answers false, so Qt still delivers the event.
    return core::RunAction(this, false, [&]() -> bool {
        // Only key presses on the list are intercepted. A key that tus spends is swallowed, so the
        // list does not also react to it.
        if (watched == lstBox && event->type() == QEvent::KeyPress && tus(static_cast<QKeyEvent *>(event)))
            return true;
        return QFrame::eventFilter(watched, event);
    });
}

// Keys the buttons leave unhandled come here.
void KodSecimListesi::keyPressEvent(QKeyEvent *event)
{
    core::RunAction(this, [&] {
        if (!tus(event))
            QFrame::keyPressEvent(event);
    });
}

bool KodSecimListesi::tus(QKeyEvent *event)
{
    // Ctrl and Alt combinations are left to the screen, and the typed digits are kept.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        m_yazilan.clear();
        emit iptalEdildi();
        return true;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // A code has at most two digits: a third starts a new one.
        if (m_yazilan.size() >= 2)
            m_yazilan.clear();
        m_yazilan += QChar(u'0' + (key - Qt::Key_0));
        for (int i = 0; i < lstBox->count(); ++i) {
            const QString kod = lstBox->item(i)->text().section(u'-', 0, 0).trimmed();
            // Codes are compared as numbers, and the text before the first '-' is taken as the
            // code. Example: typing 7, or 0 then 7, both give 7 and select a line "07 - ..."; the
            // first matching line wins.
            if (kod.toInt() == m_yazilan.toInt()) {
                lstBox->setCurrentRow(i);
                return true;
            }
        }
        // With no match nothing is selected, which a following Enter reports as an unknown code.
        lstBox->setCurrentRow(-1);
        lstBox->clearSelection();
        return true;
    }
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        m_yazilan.clear();
        return false;
    }
    // Copied and cleared before any message, so the next digit starts a new code.
    const QString yazilan = m_yazilan;
    m_yazilan.clear();
    if (!yazilan.isEmpty() && lstBox->selectedItems().isEmpty()) {
        platform::ui::MsgBox(QStringLiteral("%1 koduna uyan bir tanım bulunmamaktadır.").arg(yazilan),
                             platform::ui::vbExclamation, QStringLiteral("DİKKAT"));
        return true;
    }
    // Enter with no digits and no selection is not spent, so it passes on to the list.
    if (lstBox->selectedItems().isEmpty())
        return false;
    emit secildi();
    return true;
}

bool KodSecimListesi::ListeDoldur(const std::function<QStringList(Database &)> &satirlar)
{
    // The list is cleared before the read. A database that fails or does not open leaves it empty
    // and gives false, and sigdir still fits the frame to whatever is there.
    SetBusyCursor();
    m_yazilan.clear();
    lstBox->clear();
    bool okundu = false;
    Trap(QStringLiteral("ListeDoldur"), [&] {
        ScopedDb db(dbSabit);
        if (!db.isOpen())
            return;
        lstBox->addItems(satirlar(*db));
        okundu = true;
    });
    sigdir();
    SetDefaultCursor();
    return okundu;
}

void KodSecimListesi::sigdir()
{
    QWidget *ekran = parentWidget();
    if (!ekran)
        return;
    int enGenis = 0;
    for (int i = 0; i < lstBox->count(); ++i)
        enGenis = std::max(enGenis, lstBox->fontMetrics().horizontalAdvance(lstBox->item(i)->text()));
    // The frame and list borders, the scroll bar and the line's own margins.
    const QMargins kenar = layout()->contentsMargins();
    // Example: layout margins 9+9, list frame 1 per side, scroll bar 16, focus margin 2 give 18 +
    // 2 + 16 + 2*(2+1) + 4 = 46 pixels added to the widest text.
    const int cerceve = kenar.left() + kenar.right() + 2 * lstBox->frameWidth()
                        + style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, lstBox)
                        + 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lstBox) + 1) + 4;
    const int gerek = enGenis + cerceve;
    // Never narrower than the current width and never wider than the parent. The frame is then
    // moved left if its right edge would pass the parent's edge.
    const int genislik = std::min(std::max(width(), gerek), ekran->width());
    resize(genislik, height());
    if (x() + genislik > ekran->width())
        move(std::max(0, ekran->width() - genislik), y());
    // A line longer than the screen is wide goes on over lines of its own.
    lstBox->setWordWrap(gerek > genislik);
}

} // namespace core
