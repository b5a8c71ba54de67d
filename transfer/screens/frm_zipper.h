#pragma once
// The backup and restore screen: backs the data up into the day's two
// archives in the chosen folder, or restores the archive chosen in the list.
// The menu opens it with Str "z" (back up) or "u" (restore); the exit screen
// backs up through CikistanYedekAl without showing it.
#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace platform::widgets {
class FileList;
class FolderList;
} // namespace platform::widgets

namespace transfer {

class ZipHost;

class frm_zipper : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Str MEMBER Str)
public:
    explicit frm_zipper(QWidget *parent = nullptr);
    ~frm_zipper() override;

    // The mode, set before the screen is shown: "z" back up, "u" restore.
    QString Str;
    // The folder of the program's executable, where the zip control is
    // registered.
    QString ControlFolder;

    QComboBox *Drive1 = nullptr;
    platform::widgets::FolderList *Dir1 = nullptr;
    QLabel *Label1 = nullptr; // Alınan Yedekler
    platform::widgets::FileList *File1 = nullptr;
    QProgressBar *pBar = nullptr;
    QPushButton *XPButton2 = nullptr; // İşlemi Başlat
    QPushButton *BtnExit = nullptr;
    QFrame *Frame1 = nullptr;
    std::array<QRadioButton *, 2> optYedek{};
    QLabel *Image1 = nullptr;
    // The control while a run goes on; released after it.
    std::unique_ptr<ZipHost> ZZip;

    // The backup on exit: silent, into AppDir/Yedek, the screen not shown.
    // False when no backup was taken (the user has seen the error box, if
    // any; failureText() says why).
    bool CikistanYedekAl();
    QString failureText() const { return m_failure; }
    bool isRunning() const { return m_running; }

public slots:
    void Form_Load();
    void XPButton2_Click();
    void BtnExit_Click();
    void Dir1_Change(const QString &path);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void EkraniHazirla();
    bool YedekAl();
    bool YedekGeriAl();
    // Disables the screen and shows the bar for the length of a run.
    void beginRun();
    void endRun();

    bool m_loaded = false;
    bool m_running = false;
    QString SessizMod;
    QString HedefKlasor;
    QString m_failure;
};

} // namespace transfer
