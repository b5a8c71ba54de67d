#pragma once
#include <QDialog>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace core {

// The login screen: checks a user name and password against the users
// table, and lets anybody create a user without rights. Every way out of it
// other than a successful login ends the program.
class frm_kullaniciGirisi : public QDialog {
    Q_OBJECT
public:
    explicit frm_kullaniciGirisi(QWidget *parent = nullptr);

    // Login panel.
    QFrame *frm1 = nullptr;
    std::array<QLineEdit *, 2> XPText1{};
    QPushButton *XPButton1 = nullptr; // Giriş
    QPushButton *XPButton2 = nullptr; // Çıkış
    QPushButton *XPButton3 = nullptr; // Yeni Kullanıcı

    // New-user panel.
    QFrame *newUser = nullptr;
    QLabel *lblBaslik = nullptr;
    std::array<QLineEdit *, 3> XPText2{};
    QPushButton *XPButton4 = nullptr; // Kaydet
    QPushButton *XPButton5 = nullptr; // Vazgeç

public slots:
    void Form_Load();
    void Form_Activate();
    void XPButton1_Click();
    void XPButton2_Click();
    void XPButton3_Click();
    void XPButton4_Click();
    void XPButton5_Click();
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool loginKeyDown(int index, int key, bool control);
    bool newUserKeyDown(int index, int key);
    void XPText2_2_LostFocus();
    void endByExit();

    bool m_leaving = false;
    bool m_checkingRepeat = false;
};

} // namespace core
