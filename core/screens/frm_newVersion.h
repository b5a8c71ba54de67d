#pragma once
#include <QDialog>
#include <array>

class QLabel;
class QPushButton;

namespace core {

// The notice of a newer version: install it now or be reminded later.
class frm_newVersion : public QDialog {
    Q_OBJECT
public:
    explicit frm_newVersion(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    std::array<QPushButton *, 2> XPButton1{}; // 0 "YÜKLE", 1 "Daha Sonra Hatırlat"

signals:
    // "YÜKLE": the opener starts the update.
    void installRequested();

public slots:
    void Form_Load();
    void XPButton1_Click(int index);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_loaded = false;
};

} // namespace core
