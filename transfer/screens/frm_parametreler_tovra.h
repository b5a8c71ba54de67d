#pragma once
// The "Tovra Entegrasyonu" page of the parameters screen: the bookkeeping
// program's folder, the cost lines it receives, and the take-over of its
// firms with their staff as new institutions.
#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace platform::grid {
class Grid;
}
namespace platform::widgets {
class FolderList;
}

namespace transfer {

class frm_parametreler_tovra : public QWidget {
    Q_OBJECT
public:
    explicit frm_parametreler_tovra(QWidget *parent = nullptr);

    QComboBox *Drive1 = nullptr;
    platform::widgets::FolderList *Dir1 = nullptr;
    QLineEdit *txtTovraYol = nullptr; // the folder box
    QCheckBox *Check1 = nullptr;      // BRÜT ÜCRET
    QCheckBox *Check2 = nullptr;      // SGK İŞVEREN PAYI
    QCheckBox *Check3 = nullptr;      // İŞSİZLİK İŞVEREN PAYI
    QPushButton *btnKaydet = nullptr;
    platform::grid::Grid *sprFirma = nullptr;
    QPushButton *XPButton1 = nullptr; // Firmaları Aktar
    QPushButton *XPButton2 = nullptr; // İptal / Seç

public slots:
    // This page's part of the parameters screen's load.
    void Form_Load();
    void ListTovraFirms();
    void btnKaydet_Click();
    void XPButton1_Click();
    void XPButton2_Click();
    void sprFirma_DblClick(int col, int row);

private:
    void Dir1_Change(const QString &folder);
};

} // namespace transfer
