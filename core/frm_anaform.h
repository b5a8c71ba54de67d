#pragma once
#include <QWidget>

namespace core {

// The main window of the program.
class frm_anaform : public QWidget {
    Q_OBJECT
public:
    explicit frm_anaform(QWidget *parent = nullptr);
};

// The one main window, made on first use.
frm_anaform *anaform();
// Shows the main window modeless.
void showMainWindow();
// Closes and deletes the main window (tests).
void destroyMainWindow();

} // namespace core
