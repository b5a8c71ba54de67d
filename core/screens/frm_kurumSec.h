#pragma once
#include <QDialog>
#include <QString>
#include <QStringList>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace platform::grid {
class Grid;
}

namespace core {

// The institution selection: the list of institutions to choose the active
// one from, and a panel that creates a new one. It closes only when an
// institution is chosen; Esc on "Kurum Seç" ends the program.
class frm_kurumSec : public QDialog {
    Q_OBJECT
public:
    explicit frm_kurumSec(QWidget *parent = nullptr);

    // "E" when an institution-change button shows the screen; the screen
    // behaves the same whatever it holds.
    QString Sorma;

    // List panel.
    QFrame *frm1 = nullptr;
    std::array<QRadioButton *, 2> XPOption1{}; // Kurum Seç, Yeni Kurum Aç
    platform::grid::Grid *spRX = nullptr;
    QLineEdit *XPText2 = nullptr; // search by name
    QPushButton *btn_Sec = nullptr;

    // Creation panel.
    QFrame *frm2 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *XPText1 = nullptr; // Kurum No
    QLineEdit *xpKurum = nullptr; // Kurum Adı
    QPushButton *XPButton1 = nullptr; // Kaydet
    QPushButton *XPButton2 = nullptr; // Vazgeç

public slots:
    void Form_Load();
    void Form_Activate();
    void ListeDoldur();
    void XPText2_Change();
    void btn_Sec_Click();
    void XPOption1_Click(int index);
    void XPButton1_Click();
    void XPButton2_Click();
    // Notes the day of the run and opens the active institution's database,
    // whose opening brings it to the program's schema (the model's schema
    // steps); the screen changes no schema itself.
    void YeniAlanEKLE();
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void openCreationPanel();
    // Names the data folders of institutions the empty list does not show.
    void tellUnlistedData();
    // Names the lines of Kurum.ini the list passes over.
    void tellPassedOverLines(const QStringList &lines);
    void showListPanel();

    bool m_toldPassedOver = false;
};

} // namespace core
