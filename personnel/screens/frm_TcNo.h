#pragma once
// The identity-number verification page: the number, names and birth year
// of a card checked on the state's public page behind a hidden browser.
#include <QDialog>
#include <QPointer>
#include <QString>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace platform::web {
class WebBrowser;
}
namespace core {
class WebPage;
}

namespace personnel {

class frm_TcNo : public QDialog {
    Q_OBJECT
public:
    explicit frm_TcNo(QWidget *owner = nullptr);
    ~frm_TcNo() override;

    // Set by the opener before the screen is shown.
    QString tcno;
    QString Adi;
    QString Soyadi;
    QString DogumYili;
    QPointer<QWidget> DonecekForm;

    bool IlkAcilis = true;
    QString GuvenlikResmiAdresi;
    // The page address; empty when the page is not configured.
    QString SayfaAdresi;
    core::WebPage *web = nullptr;

    QLabel *vBrowser2 = nullptr; // the security picture
    QLineEdit *txtResim = nullptr;
    QPushButton *command1 = nullptr;
    std::array<QLabel *, 3> LBLbilgi{};
    platform::web::WebBrowser *VMBrowser1 = nullptr;
    std::array<QLineEdit *, 3> txtBilgi{};
    QPushButton *Command2 = nullptr;  // OKU
    QPushButton *XPButton1 = nullptr; // Aktar
    QLabel *Label1 = nullptr;
    QTimer *Timer1 = nullptr;

public slots:
    void Form_Load();
    void Form_Activate();
    void command1_Click();
    void GuvenlikResmiGoster();
    void SonucOku();
    void XPButton1_Click();
    void Timer1_Timer();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool m_loaded = false;
    bool m_aciliyor = false;
};

} // namespace personnel
