#pragma once
// The users and rights screen: user accounts and their read and write
// rights per screen code.
#include <QWidget>
#include <array>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::grid {
class Grid;
}

namespace core {

class frm_formlar : public QWidget {
    Q_OBJECT
public:
    explicit frm_formlar(QWidget *parent = nullptr);

    QFrame *frmANA = nullptr;
    platform::grid::Grid *sprUser = nullptr;
    platform::grid::Grid *sprHaklar = nullptr;
    QPushButton *XPButton1 = nullptr; // Yeni Kullanıcı
    QPushButton *BtnSil = nullptr;
    std::array<QPushButton *, 2> cmdIsaret{};
    QPushButton *btnKaydet = nullptr;
    QPushButton *BtnExit = nullptr;
    QPushButton *Image2 = nullptr; // help

    // New-user panel.
    QFrame *frmSifre = nullptr;
    std::array<QLineEdit *, 2> XPText1{};
    QPushButton *XPButton2 = nullptr; // Kaydet
    QPushButton *XPButton3 = nullptr; // Vazgeç

    // The rows of the rights grid: code and caption.
    static const std::array<std::pair<const char *, const char *>, 15> &rightsRows();

public slots:
    void Form_Load();
    void UserOku(const QString &name);
    void HaklarOku();
    void HaklariYAZ();
    void BtnSil_Click();
    void cmdIsaret_Click(int index);
    void XPButton1_Click();
    void XPButton2_Click();
    void XPButton3_Click();
    void BtnExit_Click();

protected:
    // The lists are filled when the screen is first shown, however it opens.
    void showEvent(QShowEvent *event) override;

private:
    int selectedUserId() const;
    QString selectedUserName() const;

    bool m_loaded = false;
};

} // namespace core
