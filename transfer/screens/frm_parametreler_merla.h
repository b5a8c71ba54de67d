#pragma once
// The "Merla Entegrasyonu" page of the parameters screen: the tradesmen
// program's folder and the firm this installation belongs to.
#include <QWidget>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform::widgets {
class FolderList;
}

namespace transfer {

class frm_parametreler_merla : public QWidget {
    Q_OBJECT
public:
    explicit frm_parametreler_merla(QWidget *parent = nullptr);

    QComboBox *Drive2 = nullptr;
    platform::widgets::FolderList *Dir2 = nullptr;
    QLineEdit *txtMerlaYol = nullptr; // the folder box
    QComboBox *cmbKurumlar = nullptr;
    QPushButton *btnMerlaKaydet = nullptr;

public slots:
    // This page's part of the parameters screen's load.
    void Form_Load();
    void MerlaComboDoldur(const QString &path);
    void btnMerlaKaydet_Click();

private:
    void Dir2_Change(const QString &folder);
};

} // namespace transfer
