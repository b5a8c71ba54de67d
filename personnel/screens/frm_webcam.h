#pragma once
// The capture screen: a still from a webcam stored as the photo of an
// identity number.
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

namespace platform::capture {
class VideoCapture;
}

namespace personnel {

// "Fotoğraf işlemi yapılamadı." and, when there is one, the reason (a full
// disk names its folder and its room).
void fotoHatasi(const QString &reason = QString());

class frm_webcam : public QDialog {
    Q_OBJECT
public:
    // tcno: the number the photo is stored under (the card's, trimmed).
    explicit frm_webcam(const QString &tcno, QWidget *owner = nullptr);

    QString FotoTcNo;
    bool FotoAlindi = false; // a capture was stored as the photo

    QFrame *frmEzvidC = nullptr;
    platform::capture::VideoCapture *ezVidCap1 = nullptr;
    QComboBox *cbDriver = nullptr;
    QPushButton *btnCapture = nullptr; // Kaydet
    QPushButton *btnVazgec = nullptr;
    QCheckBox *chkAutoSize = nullptr;
    QCheckBox *chkCenter = nullptr;
    QCheckBox *chkStretch = nullptr;
    QLineEdit *txtWidth = nullptr;
    QLineEdit *txtHeight = nullptr;
    QPushButton *cmdWidth = nullptr;
    QPushButton *cmdHeight = nullptr;

public slots:
    void KameraHazirla();
    void cbDriver_Click(int index);
    void chkAutoSize_Click();
    void chkCenter_Click();
    void chkStretch_Click();
    void cmdWidth_Click();
    void cmdHeight_Click();
    void btnCapture_Click();
    void btnVazgec_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_hazir = false;     // KameraHazirla has run
    bool m_secimYok = false;  // the list is being filled or set back
};

} // namespace personnel
