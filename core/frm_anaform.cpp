/*
 * Builds the frameless main window and keeps one instance of it behind a QPointer, created on the
 * first call to anaform(). destroyMainWindow deletes that window and clears the pointer, so the
 * next anaform() call builds a new one.
 */
#include "frm_anaform.h"

#include "platform/ui/units.h"

#include <QPointer>

namespace core {

using platform::ui::twips;
using platform::ui::vbColor;

frm_anaform::frm_anaform(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frm_anaform"));
    setWindowTitle(QStringLiteral("Mouse ile çift tıklayın"));
    setWindowFlag(Qt::FramelessWindowHint);
    resize(twips(14520), twips(9090));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, vbColor(0x00CFB48D));
    setPalette(pal);
    setAutoFillBackground(true);
}

static QPointer<frm_anaform> &mainWindowPtr()
{
    static QPointer<frm_anaform> ptr;
    return ptr;
}

frm_anaform *anaform()
{
    // The QPointer turns null if the window is deleted anywhere else, so a new window is built in
    // that case too.
    if (!mainWindowPtr())
        mainWindowPtr() = new frm_anaform;
    return mainWindowPtr();
}

void showMainWindow() { anaform()->show(); }

void destroyMainWindow()
{
    delete mainWindowPtr().data();
    mainWindowPtr() = nullptr;
}

} // namespace core
