#pragma once
#include <QWidget>

class QLabel;

namespace core {

// The start-up form: refuses a second copy, runs the set-up and unloads.
class frm_splash : public QWidget {
    Q_OBJECT
public:
    explicit frm_splash(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *Label1 = nullptr;

public slots:
    void Form_Load();
};

// True when another copy of the program holds this user's instance lock;
// otherwise this copy takes the lock.
bool previousInstanceRunning();
void releaseInstanceLock();

// Starts the program: the start-up form's load event.
void startProgram();

} // namespace core
