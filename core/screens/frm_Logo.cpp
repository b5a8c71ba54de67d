/*
 * Builds the frameless logo strip that sits above the main window and keeps that window and the
 * open child screen in step with it. Dragging with the left button moves the strip by the cursor's
 * offset from the press point; the main window then goes just below the strip, and the child goes
 * to the main window's corner. Minimising hides both windows, and restoring shows them again. One
 * strip lives behind a guarded pointer that is made on first use.
 */
#include "core/screens/frm_Logo.h"

#include "core/model/version_check.h"
#include "core/ui/actions.h"
#include "core/ui/child_forms.h"

#include "platform/ui/units.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace core {

using platform::ui::twips;

frm_Logo::frm_Logo(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_Logo"));
    setWindowTitle(QStringLiteral("Mouse ile çift tıklayın"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    // Sizes are given in twips and turned into pixels by twips().
    setFixedSize(twips(14520), twips(1905));
    platform::ui::setBackColor(this, 0x00808080);

    XPButton4 = new QPushButton(QStringLiteral("_"), this);
    XPButton4->setObjectName(QStringLiteral("XPButton4"));
    XPButton1 = new QPushButton(QStringLiteral("X"), this);
    XPButton1->setObjectName(QStringLiteral("XPButton1"));
    for (QPushButton *b : {XPButton4, XPButton1})
        b->setFixedSize(24, 22);
    lblVersiyon = new QLabel(this);
    lblVersiyon->setObjectName(QStringLiteral("lblVersiyon"));
    QFont vf = lblVersiyon->font();
    vf.setBold(true);
    vf.setPointSizeF(11.25);
    lblVersiyon->setFont(vf);
    lblKurum = new QLabel(QStringLiteral("Çalışılan Kurum : "), this);
    lblKurum->setObjectName(QStringLiteral("lblKurum"));
    lblKurum->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblKurum->setWordWrap(true);
    lblKurum->setStyleSheet(QStringLiteral("color: white;"));

    auto *top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(XPButton4);
    top->addWidget(XPButton1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(lblVersiyon);
    bottom->addStretch(1);
    bottom->addWidget(lblKurum, 2);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addStretch(1);
    layout->addLayout(bottom);

    core::connectAction(XPButton4, &QPushButton::clicked, this, &frm_Logo::XPButton4_Click);
    core::connectAction(XPButton1, &QPushButton::clicked, this, &frm_Logo::XPButton1_Click);
}

void frm_Logo::Form_Load()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : width();
    // Centres the strip on its screen's width, or on the primary screen's; with no screen at all,
    // the width is the strip's own, giving x = 0. The top is twips(500).
    move((screenWidth - width()) / 2, twips(500));
    show();
    placeMainWindow();
    lblVersiyon->setText(QStringLiteral("v") + VersionText());
    lblVersiyon->setStyleSheet(QStringLiteral("color: white;"));
}

void frm_Logo::placeMainWindow()
{
    // The main window goes below the strip with a twips(10) gap, its left edge aligned with the
    // strip's.
    if (QWidget *main = mainWindow())
        main->move(x(), y() + height() + twips(10));
}

void frm_Logo::moveStrip(const QPoint &topLeft)
{
    move(topLeft);
    placeMainWindow();
    // The child screen goes to the main window's corner, without the offsets
    // it was opened with, kept on the display.
    QWidget *main = mainWindow();
    // The child is moved only when both it and the main window exist.
    if (QWidget *child = AcikForm(); child && main)
        moveChildForm(child, main->pos());
}

void frm_Logo::mousePressEvent(QMouseEvent *event)
{
    // m_grab is the press point inside the strip, kept for the drag.
    core::RunAction(this, [&] { m_grab = event->position().toPoint(); });
    QWidget::mousePressEvent(event);
}

void frm_Logo::mouseMoveEvent(QMouseEvent *event)
{
    core::RunAction(this, [&] {
        // The new top-left is the old one plus the cursor's movement since the press. Pressed at
        // (40,10) with the cursor now at (55,12), the strip moves 15 right and 2 down.
        if (event->buttons() & Qt::LeftButton)
            moveStrip(pos() + event->position().toPoint() - m_grab);
        QWidget::mouseMoveEvent(event);
    });
}

void frm_Logo::XPButton4_Click()
{
    showMinimized();
    Form_Resize(); // a window manager may not report the change at once
}

void frm_Logo::XPButton1_Click() { ShowExitScreen(this); }

void frm_Logo::closeEvent(QCloseEvent *event)
{
    core::RunAction(this, [&] {
        // When refuseWindowManagerClose takes the event, the base close handling is skipped.
        if (refuseWindowManagerClose(this, event))
            return;
        QWidget::closeEvent(event);
    });
}

void frm_Logo::changeEvent(QEvent *event)
{
    core::RunAction(this, [&] {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::WindowStateChange)
            Form_Resize();
    });
}

void frm_Logo::Form_Resize()
{
    QWidget *main = mainWindow();
    QWidget *child = AcikForm();
    // m_hidden records that this method hid the windows, so restoring shows them only in that
    // case, and not when the strip becomes maximised.
    if (windowState() & Qt::WindowMinimized) {
        m_hidden = true;
        if (main)
            main->hide();
        if (child)
            child->hide();
    } else if (m_hidden && !(windowState() & Qt::WindowMaximized)) {
        m_hidden = false;
        if (main)
            main->show();
        if (child) {
            child->show();
            // raise() puts the child screen back above the main window once both are shown again.
            child->raise();
        }
    }
}

static QPointer<frm_Logo> &stripPtr()
{
    static QPointer<frm_Logo> ptr;
    return ptr;
}

frm_Logo *logoStrip()
{
    // The QPointer turns null once the strip is deleted, so the next call makes a new strip.
    if (!stripPtr())
        stripPtr() = new frm_Logo;
    return stripPtr();
}

void destroyLogoStrip()
{
    // With no strip, nothing is deleted, so a second call does nothing.
    delete stripPtr().data();
    stripPtr() = nullptr;
}

} // namespace core
