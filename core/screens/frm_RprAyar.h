#pragma once
// The page-margin dialog of the report window: shows the four margins of the
// report being edited, stores changed ones and runs the report again.
#include <QDialog>
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QFrame;

class frm_RprAyar : public QDialog {
    Q_OBJECT
public:
    explicit frm_RprAyar(QWidget *parent = nullptr);

    QGroupBox *Frame1;
    std::array<QLabel *, 4> Label1;
    std::array<QLineEdit *, 4> XPText1; // 0 left, 1 right, 2 top, 3 bottom
    QFrame *ProgressBar1;
    QPushButton *btnGoster;
    QPushButton *btnIptal;
    QPushButton *btnKatdet;

public slots:
    void Form_Load();
    void btnGoster_Click();
    void btnIptal_Click();
    void btnKatdet_Click();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void readFields();
    bool SaveMarginFields();
    void RestartAndClose();
    std::array<qint16, 4> m_opening{}; // left, right, top, bottom as shown at opening
    bool m_shown = false;               // "Göster" stored other values
};
