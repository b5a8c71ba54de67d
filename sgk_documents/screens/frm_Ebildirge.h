#pragma once
// The e-declaration login screen: the service's login page in a browser,
// its form filled from the remembered values and the typed security code.
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::web {
class WebBrowser;
}
namespace core {
class WebPage;
}

namespace sgk_documents {

class frm_Ebildirge : public QWidget {
    Q_OBJECT
public:
    explicit frm_Ebildirge(QWidget *parent = nullptr);
    ~frm_Ebildirge() override;

    // The settings file: eBildirge.ini in the program folder.
    static QString iniPath();

    bool IlkAcilis = true;
    QString GirisAdresi; // the login page; empty when the service is not set
    core::WebPage *web = nullptr;

    QLineEdit *Text1 = nullptr; // Kullanıcı Adı
    QLineEdit *Text2 = nullptr; // Sistem Şifresi
    QLineEdit *Text3 = nullptr; // İşyeri Şifresi
    QLineEdit *Text4 = nullptr; // Kontrol No
    QLineEdit *txtCaptcha = nullptr;
    QLabel *Image1 = nullptr;
    platform::web::WebBrowser *VMBrowser1 = nullptr;
    QPushButton *command1 = nullptr; // GİRİŞ
    QPushButton *BtnExit = nullptr;
    QLabel *Label1 = nullptr;

public slots:
    void Form_Load();
    void Form_Activate();
    void GuvenlikResmiAl();
    void command1_Click();
    void BtnExit_Click();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void degerleriYaz();
    bool m_loaded = false;
    bool m_aciliyor = false;
};

} // namespace sgk_documents
