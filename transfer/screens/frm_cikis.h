#pragma once
// The exit screen: asks whether to leave the program, offers a backup on
// exit, and ends the program through the end routine.
#include <QString>
#include <QWidget>

#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace transfer {

class frm_cikis : public QWidget {
    Q_OBJECT
public:
    explicit frm_cikis(QWidget *parent = nullptr);

    // The folder of the program's executable, where the zip control is
    // registered (handed to the backup screen).
    QString ControlFolder;

    QFrame *XPFrame1 = nullptr;
    std::array<QLabel *, 2> Label1{}; // only member 1 exists
    QCheckBox *chk1 = nullptr;
    std::array<QPushButton *, 2> XPButton1{}; // Evet, Hayır
    QLabel *Label2 = nullptr;
    QProgressBar *pBar = nullptr;
    QTimer *Timer1 = nullptr; // ends the program after the warning
    QTimer *Timer2 = nullptr; // advances the bar
    QLabel *Image1 = nullptr;

    bool backupRunning() const { return m_backupRunning; }

public slots:
    void Form_Load();
    void XPButton1_Click(int index);
    void Timer1_Timer();
    void Timer2_Timer();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void leave();
    void backUpAndLeave();

    bool m_loaded = false;
    bool m_backupRunning = false;
};

} // namespace transfer
