#pragma once
// The SGK registry-number query page: the number of a card's person looked
// up on the institution's public page behind a hidden browser.
#include <QDialog>
#include <QString>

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

class frm_Ssk : public QDialog {
    Q_OBJECT
public:
    explicit frm_Ssk(QWidget *owner = nullptr);
    ~frm_Ssk() override;

    // Set by the opener before the screen is shown; only tcno is sent.
    QString tcno;
    QString Adi;
    QString Soyadi;
    QString BabaAdi;
    QString DogumYili;
    QString IlkSoyad;

    bool IlkAcilis = true;
    QString SayfaAdresi; // empty when the page is not configured
    core::WebPage *web = nullptr;

    QLabel *Label1 = nullptr;
    QPushButton *command1 = nullptr;
    platform::web::WebBrowser *VMBrowser1 = nullptr;
    QLineEdit *Text1 = nullptr;
    QPushButton *Command2 = nullptr;
    QTimer *Timer1 = nullptr;

    // The six values one per line, each after its caption.
    QString bilgiler() const;

signals:
    // A registry number was found (for the card's "SSK NO").
    void sicilNoBulundu(const QString &sicilNo);

public slots:
    void Form_Load();
    void Form_Activate();
    void command1_Click();
    void SicilNoOku();
    void Timer1_Timer();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool m_loaded = false;
    bool m_aciliyor = false;
};

} // namespace personnel
