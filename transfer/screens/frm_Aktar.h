#pragma once
// The DOS import screen: lists the firm files of the chosen DOS data folder,
// copies their exports into the work folder and imports them in three
// passes: every firm record, then every register, then every timesheet file.
#include <QString>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace platform::grid {
class Grid;
}
namespace platform::widgets {
class FileList;
class FolderList;
class PacedProgress;
} // namespace platform::widgets

namespace transfer {

class frm_Aktar : public QWidget {
    Q_OBJECT
public:
    explicit frm_Aktar(QWidget *parent = nullptr);
    ~frm_Aktar() override;

    QComboBox *Drive1 = nullptr;
    platform::widgets::FolderList *Dir1 = nullptr;
    platform::widgets::FileList *File1 = nullptr;
    platform::widgets::FileList *File2 = nullptr; // hidden: the work folder's files
    platform::grid::Grid *Spr = nullptr;          // hidden: the work list
    QProgressBar *PbarX = nullptr;
    QLabel *Label1 = nullptr;
    QPushButton *XPButton1 = nullptr; // Data Çevir
    QPushButton *XPButton2 = nullptr; // İptal Et
    QLabel *Image1 = nullptr;

    bool isRunning() const { return m_running; }

signals:
    // A file of the work list was imported into its institution.
    void dosyaAktarildi(const QString &ad);

public slots:
    void Form_Load();
    void Dir1_Change(const QString &path);
    void XPButton1_Click();
    void XPButton2_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void FirmaOku();
    void DataAKTAR();
    // Nothing to import: the bar hidden, the reason in a "DİKKAT" box.
    void aktarilacakDosyaYok(const QString &metin);
    void ilerle(double adim);
    void yenile();

    bool m_loaded = false;
    bool m_running = false;
    double m_ilerleme = 0; // given to PbarX at each drawing
    std::unique_ptr<platform::widgets::PacedProgress> m_ilerlemeCizimi; // PbarX with Label1
};

} // namespace transfer
