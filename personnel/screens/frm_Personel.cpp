/*
 * Builds and runs the staff card window: a letter-indexed card list on the left, and on the right
 * the card's header, work and civil tabs and a button bar, plus two overlays (the code picker and
 * the name-change frame). Choosing a list row calls PersonelOKU, which offers to save pending
 * edits, takes the card lock, reads the card with kartOku and shows it with kartGoster. Kaydet
 * reads the widgets back through kartDegerleri, checks them and writes with kartKaydet. Yukleniyor
 * keeps the screen's own fills from clearing the change flag Kaydedildi, and YeniKayitModu tells a
 * new card from an edit.
 */
#include "personnel/screens/frm_Personel.h"

#include "personnel/model/pick_lists.h"
#include "personnel/model/card_checks.h"
#include "personnel/model/card_edit.h"
#include "personnel/model/card_io.h"
#include "personnel/model/card_record.h"
#include "personnel/model/photo.h"
#include "personnel/reports/ar_personelListesi.h"
#include "personnel/screens/frm_Ssk.h"
#include "personnel/screens/frm_TcNo.h"
#include "personnel/screens/frm_webcam.h"

#include "core/base/text_utils.h"
#include "core/base/value_utils.h"
#include "core/model/firm_values.h"
#include "core/model/rights.h"
#include "core/model/settings.h"
#include "core/model/version_check.h"
#include "core/screens/frm_kurumSec.h"
#include "core/ui/actions.h"
#include "core/ui/child_forms.h"
#include "core/ui/code_pick_list.h"
#include "core/ui/data_access.h"
#include "core/ui/error_box.h"
#include "core/ui/grid_utils.h"
#include "core/ui/keyboard.h"
#include "core/ui/list_rows.h"
#include "core/ui/screen_parts.h"
#include "core/ui/staff_panel.h"
#include "platform/error.h"
#include "platform/fs/files.h"
#include "platform/grid/grid.h"
#include "platform/grid/keys.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"
#include "platform/widgets/character_limit.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <memory>

namespace personnel {

namespace ui = platform::ui;
namespace keys = platform::grid;
using platform::grid::Grid;

namespace {

// The fixed pixel height of every one-line box and label on the screen.
constexpr int kSatir = 20;

// The question shared by every path that leaves a changed card: row change, institution change and
// exit.
const QString kDegisiklikSorusu =
    QStringLiteral("Yaptığınız değişiklikleri kaydetmemişsiniz.\r\nŞimdi kaydetmek istermisiniz ?");

QLabel *etiket(QWidget *parent, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setFixedHeight(kSatir);
    return label;
}

// A one-cell grid working as a date box: a date column, a fixed 82 × 20 size, focus tint, and
// Enter acting as Tab.
Grid *tarihKutusu(QWidget *parent, const QString &name)
{
    auto *box = new Grid(parent);
    box->setObjectName(name);
    box->makeCellBox();
    core::makeDateColumn(box);
    box->setFixedSize(82, kSatir);
    core::installFocusTint(box);
    core::installEnterAsTab(box);
    return box;
}

// A one-cell number box limited to max; unlike date boxes, it gets no focus tint here.
Grid *sayiKutusu(QWidget *parent, const QString &name, double max)
{
    Grid *box = core::makeNumberCell(parent, name, max);
    box->setFixedSize(82, kSatir);
    core::installEnterAsTab(box);
    return box;
}

using core::kutuYaz;

} // namespace

// The build order matters: buildList creates m_panel and XPCheck1 before they are placed in
// fihrist, and buildPanels and bindEvents run last because they use widgets that every builder
// creates.
frm_Personel::frm_Personel(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frm_Personel"));
    setWindowTitle(QStringLiteral("Personel Bilgileri"));
    setAttribute(Qt::WA_DeleteOnClose);
    QFont f = font();
    f.setPointSize(8);
    setFont(f);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    frmANA = new QFrame(this);
    frmANA->setObjectName(QStringLiteral("frmANA"));
    outer->addWidget(frmANA);

    auto *page = new QVBoxLayout(frmANA);
    page->setContentsMargins(4, 4, 4, 4);
    page->setSpacing(3);

    QWidget *liste = buildList();
    auto *fihrist = new QHBoxLayout;
    fihrist->setSpacing(2);
    fihrist->addWidget(m_panel->harfSeridi);
    fihrist->addSpacing(6);
    fihrist->addWidget(XPCheck1);
    fihrist->addStretch();
    Image2 = core::makeHelpPicture(frmANA, QStringLiteral("Personel"));
    fihrist->addWidget(Image2);
    page->addLayout(fihrist);

    auto *body = new QHBoxLayout;
    body->setSpacing(4);
    body->addWidget(liste);
    auto *right = new QVBoxLayout;
    right->setSpacing(3);
    right->addWidget(buildHeader());
    SSTab1 = new QTabWidget(frmANA);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    SSTab1->addTab(buildWorkTab(), QStringLiteral("Personel Çalışma Bilgileri"));
    SSTab1->addTab(buildCivilTab(), QStringLiteral("Personel Nüfus Bilgileri"));
    right->addWidget(SSTab1, 1);
    right->addWidget(buildButtons());
    body->addLayout(right, 1);
    page->addLayout(body, 1);

    buildPanels();
    // The window has a fixed size, given in twips and converted to pixels.
    setFixedSize(ui::twips(14475), ui::twips(8880));
    bindEvents();
}

frm_Personel::~frm_Personel() = default;

QWidget *frm_Personel::buildList()
{
    auto *area = new QWidget(frmANA);
    area->setFixedWidth(200);
    // Four columns: first name and surname shown, then Per_ID (3) and the identity number (4)
    // hidden; perIdSatiri, TcKartiAc and PersonelOKU read the hidden cells.
    sprPersonel = new Grid(0, 4, area);
    sprPersonel->setObjectName(QStringLiteral("sprPersonel"));
    sprPersonel->SetText(1, 0, QStringLiteral("Adı"));
    sprPersonel->SetText(2, 0, QStringLiteral("Soyadı"));
    for (int c = 1; c <= 4; ++c)
        sprPersonel->setColLocked(c, true);
    sprPersonel->setColHidden(3, true);
    sprPersonel->setColHidden(4, true);
    sprPersonel->setColWidth(1, 82);
    sprPersonel->setColWidth(2, 82);
    core::PersonelPaneli::Secenekler secenekler;
    secenekler.harfGenislik = 24;
    secenekler.harfYazisiKalin = true;
    secenekler.sonraki = true;
    secenekler.soyadaGore = true;
    secenekler.bosListedeIlkSatir = true;
    m_panel = new core::PersonelPaneli(sprPersonel, secenekler, area);
    // Each row the panel selects is loaded through PersonelOKU, which may refuse and put the
    // selection back.
    m_panel->setSatirYukleyici([this](int row) { PersonelOKU(row); });
    txtAra = m_panel->txtAra;
    optF = m_panel->optF;
    btnSonraki = m_panel->btnSonraki;
    XPCheck1 = m_panel->XPCheck1;
    cmdKurumDegistir = core::makeButton(area, QStringLiteral("cmdKurumDegistir"), QStringLiteral("Kurum Değiştir"));
    XPButton3 = core::makeButton(area, QStringLiteral("XPButton3"), QStringLiteral("Personel Listesi"));

    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    column->addWidget(m_panel, 1);
    auto *dugmeler = new QHBoxLayout;
    dugmeler->setSpacing(2);
    dugmeler->addWidget(cmdKurumDegistir);
    dugmeler->addWidget(XPButton3);
    column->addLayout(dugmeler);
    column->addWidget(btnSonraki);

    // Tab order: the letter buttons, the ordering check, the list, both search boxes, then the
    // three buttons.
    QList<QWidget *> sira(optF.begin(), optF.end());
    sira << XPCheck1 << sprPersonel << txtAra[0] << txtAra[1] << cmdKurumDegistir << XPButton3 << btnSonraki;
    core::tabOrder(sira);
    return area;
}

QWidget *frm_Personel::buildHeader()
{
    auto *area = new QWidget(frmANA);
    // Header boxes txt[0] to txt[3] are the identity number, SSK number, first name and surname;
    // the last argument is each box's character limit.
    txt[0] = core::makeBox(area, QStringLiteral("txt_0"), 11);
    txt[1] = core::makeBox(area, QStringLiteral("txt_1"), 20);
    txt[2] = core::makeBox(area, QStringLiteral("txt_2"), 50);
    txt[3] = core::makeBox(area, QStringLiteral("txt_3"), 50);
    XPButton1 = core::makeButton(area, QStringLiteral("XPButton1"), QStringLiteral("..."));
    XPButton2 = core::makeButton(area, QStringLiteral("XPButton2"), QStringLiteral("..."));
    for (QPushButton *b : {XPButton1, XPButton2})
        b->setFixedSize(24, kSatir);

    frmFoto = new QGroupBox(area);
    frmFoto->setObjectName(QStringLiteral("frmFoto"));
    Picture1 = new QLabel(frmFoto);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFrameShape(QFrame::Box);
    Picture1->setScaledContents(true);
    Picture1->setFixedSize(ui::twips(1470), ui::twips(1545));
    cmdResimAl[0] = core::makeButton(Picture1, QStringLiteral("cmdResimAl_0"), QStringLiteral("Dosyadan Resim Al"));
    cmdResimAl[1] = core::makeButton(Picture1, QStringLiteral("cmdResimAl_1"), QStringLiteral("WebCam'den Resim Al"));
    for (int i = 0; i < 2; ++i) {
        // The two buttons sit inside the picture label and split its height, the second starting
        // half a picture lower.
        cmdResimAl[i]->setGeometry(2, 2 + i * (Picture1->height() / 2 - 1), Picture1->width() - 4,
                                   Picture1->height() / 2 - 3);
        // The captions are wider than the picture: a smaller font keeps them whole.
        QFont font = cmdResimAl[i]->font();
        // The font shrinks in 0.5 point steps until the caption fits the button, but never below 5
        // points.
        while (cmdResimAl[i]->sizeHint().width() > cmdResimAl[i]->width() && font.pointSizeF() > 5) {
            font.setPointSizeF(font.pointSizeF() - 0.5);
            cmdResimAl[i]->setFont(font);
        }
    }
    // The context menu opens from eventFilter on a right click on the picture.
    mnuP = new QMenu(this);
    mnuP->setObjectName(QStringLiteral("mnuP"));
    deletePhoto = mnuP->addAction(QStringLiteral("Fotoğrafı Sil"));
    deletePhoto->setObjectName(QStringLiteral("deletePhoto"));
    auto *foto = new QVBoxLayout(frmFoto);
    foto->setContentsMargins(2, 2, 2, 2);
    foto->addWidget(Picture1);

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    grid->addWidget(etiket(area, QStringLiteral("TC KİMLİK NO")), 0, 0);
    grid->addWidget(txt[0], 0, 1);
    grid->addWidget(XPButton1, 0, 2);
    grid->addWidget(etiket(area, QStringLiteral("SSK NO")), 1, 0);
    grid->addWidget(txt[1], 1, 1);
    grid->addWidget(XPButton2, 1, 2);
    grid->addWidget(etiket(area, QStringLiteral("ADI")), 2, 0);
    grid->addWidget(txt[2], 2, 1, 1, 2);
    grid->addWidget(etiket(area, QStringLiteral("SOYADI")), 3, 0);
    grid->addWidget(txt[3], 3, 1, 1, 2);
    auto *row = new QHBoxLayout(area);
    row->setContentsMargins(0, 0, 0, 0);
    row->addLayout(grid);
    row->addStretch();
    row->addWidget(frmFoto);
    return area;
}

QWidget *frm_Personel::buildWorkTab()
{
    auto *tab = new QWidget;
    // Creates txt[i] on this tab. Indices 0 to 3 are made in the header, 4 and 19 to 21 on the
    // civil tab and 5 to 18 here, so each index is created exactly once.
    auto kutu = [&](int i, int uzunluk) {
        txt[i] = core::makeBox(tab, QStringLiteral("txt_%1").arg(i), uzunluk);
        txt[i]->setFixedHeight(kSatir);
        return txt[i];
    };
    // xpCombo[0] to xpCombo[9] are the code lists filled by SecenekleriDoldur; a combo's current
    // index is what the card stores as its code.
    for (int i = 0; i < 10; ++i) {
        xpCombo[i] = new QComboBox(tab);
        xpCombo[i]->setObjectName(QStringLiteral("xpCombo_%1").arg(i));
        xpCombo[i]->setFixedHeight(kSatir);
    }
    for (int i = 0; i < 5; ++i)
        pTarih[i] = tarihKutusu(tab, QStringLiteral("pTarih_%1").arg(i));
    // mTxt[0] holds the SSK premium percent, bounded by kOranUstSinir, and mTxt[1] holds the wage,
    // bounded by kTutarUstSinir.
    mTxt[0] = sayiKutusu(tab, QStringLiteral("mTxt_0"), core::kOranUstSinir);
    mTxt[1] = sayiKutusu(tab, QStringLiteral("mTxt_1"), core::kTutarUstSinir);
    core::nameRefusedNumbers(mTxt[0], QStringLiteral("SSK Kesintisi %"));
    core::nameRefusedNumbers(mTxt[1], QStringLiteral("Ücret"));
    opthspSekli[0] = new QRadioButton(QStringLiteral("BRÜT"), tab);
    opthspSekli[1] = new QRadioButton(QStringLiteral("NET"), tab);
    for (int i = 0; i < 2; ++i)
        opthspSekli[i]->setObjectName(QStringLiteral("opthspSekli_%1").arg(i));
    // Gross is the default wage kind; kartGoster and BtnYeni_Click set it again.
    opthspSekli[0]->setChecked(true);
    // This hidden box holds the exit reason's code, while txt[12] shows its description;
    // kartDegerleri stores the code from here.
    txtistenAyrilisnedeni = core::makeBox(tab, QStringLiteral("txtistenAyrilisnedeni"), 3);
    txtistenAyrilisnedeni->hide();

    struct Alan {
        const char *etiket;
        QWidget *kontrol;
    };
    auto *ucret = new QHBoxLayout;
    // The nullptr control marks the row that takes the ucret layout (wage box plus gross/net)
    // instead of a single widget.
    const std::array<Alan, 12> sol = {{
        {"Bölüm", kutu(5, 2)},
        {"TTF", kutu(6, 10)},
        {"Görev", kutu(7, 20)},
        {"Adres", kutu(8, 50)},
        {"SSK Statü", xpCombo[0]},
        {"SSK Kesintisi %", mTxt[0]},
        {"Ücret Tipi", xpCombo[1]},
        {"Ücret", nullptr},
        {"AGI", xpCombo[2]},
        {"Medeni Durumu", xpCombo[3]},
        {"Eşi Çalışıyor", xpCombo[4]},
        {"Çocuk Sayısı", kutu(9, 3)},
    }};
    // The exit's reason shows its description as the table holds it (140
    // letters), on a row of its own below the columns.
    QLineEdit *calismaKarnesi = kutu(10, 10);
    QLineEdit *saglikKarnesi = kutu(11, 10);
    QLineEdit *ayrilisNedeni = kutu(12, 140);
    // Longer than the row, it shows from its first letter, and whole in its tip.
    core::connectAction(ayrilisNedeni, &QLineEdit::textChanged, ayrilisNedeni, [ayrilisNedeni](const QString &text) {
        ayrilisNedeni->setCursorPosition(0);
        ayrilisNedeni->setToolTip(text);
    });
    const std::array<Alan, 11> orta = {{
        {"Tahsil", xpCombo[5]},
        {"Özel İndirim", xpCombo[6]},
        {"Çal.Karne No", calismaKarnesi},
        {"Sağlık Karne No", saglikKarnesi},
        {"İşe İlk Giriş Tarihi", pTarih[0]},
        {"İşten Çıkış Tarihi", pTarih[1]},
        {"Son Giriş Tarihi", pTarih[2]},
        {"Vergi No", kutu(13, 15)},
        {"Karne Tarihi", pTarih[3]},
        {"Göçmen Statüsü", xpCombo[7]},
        {"Sakatlık Derecesi", xpCombo[8]},
    }};
    const std::array<Alan, 7> sag = {{
        {"Sendika Tipi", xpCombo[9]},
        {"Sendikası", kutu(14, 20)},
        {"Önceki İşi", kutu(15, 30)},
        {"Önceki İş Yeri", kutu(16, 25)},
        {"İşyerinden Ayrılış Tarihi", pTarih[4]},
        {"Ayrılış Nedeni", kutu(17, 20)},
        {"İşyeri Adresi", kutu(18, 30)},
    }};
    // The short boxes are as wide as what their columns hold.
    txt[5]->setFixedWidth(txt[5]->fontMetrics().horizontalAdvance(QStringLiteral("WW")) + 12);
    ucret->setSpacing(2);
    ucret->addWidget(mTxt[1]);
    ucret->addWidget(opthspSekli[0]);
    ucret->addWidget(opthspSekli[1]);

    auto *grid = new QGridLayout(tab);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    // Puts each label in column sutun and its control in sutun + 1, one grid row per entry, and
    // sets the label's buddy so the box can be named by its label.
    auto yerlestir = [&](const auto &alanlar, int sutun) {
        int r = 0;
        for (const Alan &a : alanlar) {
            QLabel *label = etiket(tab, QString::fromUtf8(a.etiket));
            grid->addWidget(label, r, sutun);
            if (a.kontrol) {
                label->setBuddy(a.kontrol);
                grid->addWidget(a.kontrol, r, sutun + 1);
            } else
                grid->addLayout(ucret, r, sutun + 1);
            ++r;
        }
    };
    yerlestir(sol, 0);
    yerlestir(orta, 2);
    yerlestir(sag, 4);
    QLabel *ayrilis = etiket(tab, QStringLiteral("Ayrılış Nedeni"));
    ayrilis->setBuddy(ayrilisNedeni);
    // Row 12 is the first free row under the longest column (sol fills rows 0 to 11), and the
    // reason box spans five columns.
    grid->addWidget(ayrilis, 12, 0);
    grid->addWidget(ayrilisNedeni, 12, 1, 1, 5);
    for (QWidget *kisa : {txt[5], txt[9]})
        grid->setAlignment(kisa, Qt::AlignLeft | Qt::AlignVCenter);
    // Row 13 takes the spare height, so the rows stay packed at the top.
    grid->setRowStretch(13, 1);
    return tab;
}

QWidget *frm_Personel::buildCivilTab()
{
    auto *tab = new QWidget;
    auto *frame = new QGroupBox(QStringLiteral("NÜFUS BİLGİLERİ"), tab);
    frame->setObjectName(QStringLiteral("frmNufus"));
    // Limits of txtNufus[0] to txtNufus[7] in order: birthplace, father, mother, then village,
    // volume, page, household and nationality of the registry frame.
    const std::array<int, 8> uzunluk = {50, 20, 20, 20, 10, 5, 10, 10};
    for (int i = 0; i < 8; ++i) {
        txtNufus[i] = core::makeBox(frame, QStringLiteral("txtNufus_%1").arg(i), uzunluk[size_t(i)]);
        txtNufus[i]->setFixedHeight(kSatir);
    }
    auto kutu = [&](int i, int n) {
        txt[i] = core::makeBox(frame, QStringLiteral("txt_%1").arg(i), n);
        txt[i]->setFixedHeight(kSatir);
        return txt[i];
    };
    pTarih[5] = tarihKutusu(frame, QStringLiteral("pTarih_5"));
    opterkek = new QRadioButton(QStringLiteral("Erkek"), frame);
    opterkek->setObjectName(QStringLiteral("opterkek"));
    optKadin = new QRadioButton(QStringLiteral("Kadın"), frame);
    optKadin->setObjectName(QStringLiteral("optKadin"));
    for (int i = 0; i < 2; ++i) {
        CmbILILCE[i] = new QComboBox(frame);
        CmbILILCE[i]->setObjectName(QStringLiteral("CmbILILCE_%1").arg(i));
        CmbILILCE[i]->setFixedHeight(kSatir);
    }
    auto *kayit = new QGroupBox(QStringLiteral("NÜFUSA KAYITLI OLDUĞU"), frame);
    kayit->setObjectName(QStringLiteral("frmKayitli"));

    auto *grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(3);
    int r = 0;
    auto satir = [&](const QString &label, QWidget *w) {
        grid->addWidget(etiket(frame, label), r, 0);
        // The label just added at (r, 0) becomes w's buddy, which sigmayanMetinleriBildir uses to
        // name the box.
        qobject_cast<QLabel *>(grid->itemAtPosition(r, 0)->widget())->setBuddy(w);
        grid->addWidget(w, r, 1);
        ++r;
    };
    satir(QStringLiteral("Doğum Tarihi"), pTarih[5]);
    satir(QStringLiteral("Doğum Yeri"), txtNufus[0]);
    satir(QStringLiteral("Baba Adı"), txtNufus[1]);
    satir(QStringLiteral("Anne Adı"), txtNufus[2]);
    satir(QStringLiteral("İlk Soyadı"), kutu(4, 20));
    auto *cinsiyet = new QHBoxLayout;
    cinsiyet->addWidget(opterkek);
    cinsiyet->addWidget(optKadin);
    grid->addWidget(etiket(frame, QStringLiteral("Cinsiyet")), r, 0);
    grid->addLayout(cinsiyet, r, 1);
    ++r;
    satir(QStringLiteral("Cep Telefonu"), kutu(19, 11));
    satir(QStringLiteral("Ev Telefonu"), kutu(20, 11));
    satir(QStringLiteral("Posta Kodu"), kutu(21, 7));

    auto *k = new QGridLayout(kayit);
    k->setHorizontalSpacing(4);
    k->setVerticalSpacing(3);
    const QStringList etiketler{QStringLiteral("İl"),    QStringLiteral("İlçe"),  QStringLiteral("Bucak/Köy"),
                                QStringLiteral("Cilt"),  QStringLiteral("Sayfa"), QStringLiteral("Hane"),
                                QStringLiteral("Uyruk")};
    const std::array<QWidget *, 7> alanlar = {CmbILILCE[0], CmbILILCE[1], txtNufus[3], txtNufus[4],
                                              txtNufus[5],  txtNufus[6],  txtNufus[7]};
    for (int i = 0; i < 7; ++i) {
        k->addWidget(etiket(kayit, etiketler[i]), i, 0);
        qobject_cast<QLabel *>(k->itemAtPosition(i, 0)->widget())->setBuddy(alanlar[size_t(i)]);
        k->addWidget(alanlar[size_t(i)], i, 1);
    }
    // The registry frame takes column 2 across all r rows of the left column.
    grid->addWidget(kayit, 0, 2, r, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    // Tab and Enter go down the left column, then down the registry frame.
    const QList<QWidget *> sira{pTarih[5],    txtNufus[0], txtNufus[1], txtNufus[2], txt[4],      opterkek,
                                optKadin,     txt[19],     txt[20],     txt[21],     CmbILILCE[0], CmbILILCE[1],
                                txtNufus[3],  txtNufus[4], txtNufus[5], txtNufus[6], txtNufus[7]};
    for (qsizetype i = 1; i < sira.size(); ++i)
        QWidget::setTabOrder(sira[i - 1], sira[i]);

    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(frame);
    layout->addStretch();
    return tab;
}

QWidget *frm_Personel::buildButtons()
{
    auto *bar = new QWidget(frmANA);
    BtnYeni = core::makeButton(bar, QStringLiteral("BtnYeni"), QStringLiteral("Yeni Kayıt"));
    BtnDuzelt = core::makeButton(bar, QStringLiteral("BtnDuzelt"), QStringLiteral("Düzelt"));
    btnAdsoyadChange = core::makeButton(bar, QStringLiteral("btnAdsoyadChange"), QStringLiteral("Ad Soyad Değiştir"));
    BtnSil = core::makeButton(bar, QStringLiteral("BtnSil"), QStringLiteral("SİL"));
    btnKaydet = core::makeButton(bar, QStringLiteral("btnKaydet"), QStringLiteral("Kaydet"));
    btnKaydet->setEnabled(false);
    BtnExit = core::makeButton(bar, QStringLiteral("BtnExit"), QStringLiteral("Çıkış"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : {BtnYeni, BtnDuzelt, btnAdsoyadChange, BtnSil, btnKaydet, BtnExit})
        row->addWidget(b);
    return bar;
}

void frm_Personel::buildPanels()
{
    // The code picker overlay; XPFrm, lstBox, XPButton5 and XPButton4 are aliases into it.
    m_kodListesi = new core::KodSecimListesi(this, QStringLiteral("XPButton5"), QStringLiteral("XPButton4"), true);
    XPFrm = m_kodListesi;
    lstBox = m_kodListesi->lstBox;
    XPButton5 = m_kodListesi->sec;
    XPButton4 = m_kodListesi->iptal;
    XPFrm->setGeometry(360, 120, 320, 300);

    frmAdsoyadDegistir = new QFrame(this);
    frmAdsoyadDegistir->setObjectName(QStringLiteral("frmAdsoyadDegistir"));
    frmAdsoyadDegistir->setFrameShape(QFrame::Box);
    frmAdsoyadDegistir->setAutoFillBackground(true);
    auto *g = new QGridLayout(frmAdsoyadDegistir);
    for (int i = 0; i < 4; ++i) {
        XPText1[i] = core::makeBox(frmAdsoyadDegistir, QStringLiteral("XPText1_%1").arg(i), 50);
        // Labels are in rows 0 and 2 and boxes in rows 1 and 3, with column i % 2 for name or
        // surname: XPText1[0] and [1] hold the current name, [2] and [3] the new one.
        g->addWidget(new QLabel(i % 2 == 0 ? QStringLiteral("ADI") : QStringLiteral("SOYADI"), frmAdsoyadDegistir),
                     i < 2 ? 0 : 2, i % 2);
        g->addWidget(XPText1[i], i < 2 ? 1 : 3, i % 2);
    }
    XPText1[0]->setReadOnly(true);
    XPText1[1]->setReadOnly(true);
    XPButton6 = core::makeButton(frmAdsoyadDegistir, QStringLiteral("XPButton6"), QStringLiteral("İptal"));
    XPButton7 = core::makeButton(frmAdsoyadDegistir, QStringLiteral("XPButton7"), QStringLiteral("Değiştir"));
    g->addWidget(XPButton6, 4, 0);
    g->addWidget(XPButton7, 4, 1);
    // The frame stays hidden until btnAdsoyadChange_Click opens it.
    frmAdsoyadDegistir->setGeometry(360, 160, 320, 160);
    frmAdsoyadDegistir->hide();
}

void frm_Personel::bindEvents()
{
    core::connectAction(m_panel, &core::PersonelPaneli::harfTiklandi, this, &frm_Personel::optF_Click);
    core::connectAction(m_panel, &core::PersonelPaneli::siralamaDegisti, this, &frm_Personel::XPCheck1_Click);
    // The panel's search column is only remembered in AramaKolonu.
    core::connectAction(m_panel, &core::PersonelPaneli::arandi, this, [this](int kolon) { AramaKolonu = kolon; });
    core::connectAction(cmdKurumDegistir, &QPushButton::clicked, this, &frm_Personel::cmdKurumDegistir_Click);
    core::connectAction(XPButton3, &QPushButton::clicked, this, [this] { ShowPersonelListesi(this); });
    core::connectAction(btnKaydet, &QPushButton::clicked, this, [this] { Kaydet(); });
    core::connectAction(BtnExit, &QPushButton::clicked, this, &frm_Personel::BtnExit_Click);

    // The change flag.
    for (QLineEdit *box : txt)
        core::connectAction(box, &QLineEdit::textChanged, this, &frm_Personel::degisti);
    // Every box, date, number, option and list change goes to degisti, which ignores the screen's
    // own fills.
    for (QLineEdit *box : txtNufus)
        core::connectAction(box, &QLineEdit::textChanged, this, &frm_Personel::degisti);
    for (Grid *box : pTarih)
        core::connectAction(box, &Grid::Change, this, &frm_Personel::degisti);
    for (Grid *box : mTxt)
        core::connectAction(box, &Grid::Change, this, &frm_Personel::degisti);
    for (QRadioButton *o : {opterkek, optKadin})
        core::connectAction(o, &QRadioButton::clicked, this, &frm_Personel::degisti);
    for (QComboBox *c : xpCombo)
        core::connectAction(c, &QComboBox::currentIndexChanged, this, &frm_Personel::degisti);
    // Province and district use activated, which only a user's choice emits; the work-tab combos
    // use currentIndexChanged and rely on Yukleniyor instead.
    for (QComboBox *c : CmbILILCE)
        core::connectAction(c, &QComboBox::activated, this, &frm_Personel::degisti);
    // A user's province choice refills the districts; during a load, kartGoster refills them
    // itself.
    core::connectAction(CmbILILCE[0], &QComboBox::activated, this, [this] {
        if (!Yukleniyor)
            IlceleriDoldur();
    });
    // The premium percent follows the SGK status.
    core::connectAction(xpCombo[0], &QComboBox::currentIndexChanged, this, &frm_Personel::sskVarsayilani);

    core::connectAction(BtnYeni, &QPushButton::clicked, this, &frm_Personel::BtnYeni_Click);
    core::connectAction(BtnDuzelt, &QPushButton::clicked, this, &frm_Personel::BtnDuzelt_Click);
    core::connectAction(BtnSil, &QPushButton::clicked, this, &frm_Personel::BtnSil_Click);
    core::connectAction(btnAdsoyadChange, &QPushButton::clicked, this, &frm_Personel::btnAdsoyadChange_Click);
    core::connectAction(m_kodListesi, &core::KodSecimListesi::iptalEdildi, this, &frm_Personel::XPButton4_Click);
    core::connectAction(m_kodListesi, &core::KodSecimListesi::secildi, this, &frm_Personel::XPButton5_Click);
    core::connectAction(XPButton6, &QPushButton::clicked, this, &frm_Personel::XPButton6_Click);
    core::connectAction(XPButton7, &QPushButton::clicked, this, &frm_Personel::AdsoyadDegistir);

    // i is captured by value, so each button passes its own index.
    for (int i = 0; i < 2; ++i)
        core::connectAction(cmdResimAl[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdResimAl_Click(i); });
    core::connectAction(deletePhoto, &QAction::triggered, this, &frm_Personel::deletePhoto_Click);
    // Right click and double click on the picture are handled in this window's eventFilter.
    Picture1->installEventFilter(this);
    core::connectAction(XPButton1, &QPushButton::clicked, this, &frm_Personel::XPButton1_Click);
    core::connectAction(XPButton2, &QPushButton::clicked, this, &frm_Personel::XPButton2_Click);
    bindFields();
}

void frm_Personel::bindFields()
{
    // This screen's own focus rules run after the tint (filters installed
    // later run first).
    for (QLineEdit *box : {txt[0], txt[2], txt[3], txt[12]})
        box->installEventFilter(this);
    // Every header, work and civil text box gets the tint and Enter-as-Tab behaviour.
    for (QLineEdit *box : txt) {
        core::installFocusTint(box);
        core::installEnterAsTab(box);
    }
    for (QLineEdit *box : txtNufus) {
        core::installFocusTint(box);
        core::installEnterAsTab(box);
    }
    // The SSK number box takes digits only.
    core::installNumericFilter(txt[1]);
    // A decimal shows as typed, for the save to refuse.
    platform::widgets::limitWholeNumber(txt[9], 3);
    // The width fits the box's character limit in eights, plus 12 pixels: with limit 3, the width
    // of "888".
    txt[9]->setFixedWidth(
        txt[9]->fontMetrics().horizontalAdvance(QString(platform::widgets::characterLimit(txt[9]), u'8')) + 12);
    // A paste or a drop is taken only when it is an identity number (its
    // digits stay); typing keeps the digits.
    platform::widgets::judgeInput(txt[0], yapistirilanTc);
    // textEdited fires only on user edits, so the setText inside tcSadeRakam does not call it
    // again.
    core::connectAction(txt[0], &QLineEdit::textEdited, this, &frm_Personel::tcSadeRakam);
    // Delete in a date or number box empties its cell.
    auto silTusu = [](Grid *box) {
        core::connectAction(box, &Grid::KeyDown, box, [box](int keyCode, int) {
            if (keyCode == keys::vbKeyDelete)
                core::SetSprTxt(box, 1, 1, QString());
        });
    };
    for (Grid *box : pTarih)
        silTusu(box);
    for (Grid *box : mTxt)
        silTusu(box);
    // In a list only Enter moves on; the arrows change the choice.
    for (QComboBox *c : xpCombo)
        c->installEventFilter(this);
}

// Handles the picture's mouse events, Enter in the code lists, and the focus rules of txt[0],
// txt[2], txt[3] and txt[12]. Only the picture's right press and double click are eaten; every
// other event goes on to QWidget::eventFilter.
bool frm_Personel::eventFilter(QObject *watched, QEvent *event)
{
    return core::RunAction(this, false, [&]() -> bool {
        if (watched == Picture1) {
            if (event->type() == QEvent::MouseButtonPress
                && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
                // A right press pops mnuP up at the cursor and eats the event.
                mnuP->popup(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
                return true;
            }
            if (event->type() == QEvent::MouseButtonDblClick) {
                // A double click shows the two take-picture buttons over the picture again.
                cmdResimAl[0]->show();
                cmdResimAl[1]->show();
                return true;
            }
            return QWidget::eventFilter(watched, event);
        }
        if (event->type() == QEvent::KeyPress) {
            auto *c = qobject_cast<QComboBox *>(watched);
            const int key = static_cast<QKeyEvent *>(event)->key();
            // In a code list, Enter moves on like Tab; the key event still goes on to the base
            // filter.
            if (c && (key == Qt::Key_Return || key == Qt::Key_Enter))
                core::EnterAsTab(keys::vbKeyReturn, c);
            return QWidget::eventFilter(watched, event);
        }
        if (event->type() == QEvent::FocusOut) {
            // A window coming in front (a message, the picker) is no leaving.
            const Qt::FocusReason why = static_cast<QFocusEvent *>(event)->reason();
            if (why == Qt::ActiveWindowFocusReason || why == Qt::PopupFocusReason)
                return QWidget::eventFilter(watched, event);
        }
        if (event->type() == QEvent::FocusOut) {
            if (watched == txt[0]) {
                // The identity number is checked each time its box is left.
                tcKontrol();
            } else if (watched == txt[2] || watched == txt[3]) {
                auto *box = static_cast<QLineEdit *>(watched);
                // Names are recapitalised on leaving, with setText only when the text differs, so
                // an unchanged name fires no textChanged and does not mark the card changed.
                const QString yeni = core::TrCapitalize(box->text());
                if (yeni != box->text())
                    box->setText(yeni);
            }
        } else if (event->type() == QEvent::FocusIn && watched == txt[12] && btnKaydet->isEnabled()
                   && !XPFrm->isVisible()) {
            // ListeDoldur fills lstBox from the exit reason table. If it filled but has no rows,
            // the picker is not shown, and focus moves on before the notice.
            if (ListeDoldur(QStringLiteral("IstenAyrilmaNedenleri")) && lstBox->count() == 0) {
                // On first: the message gives the focus back.
                txt[13]->setFocus();
                m_kodListesi->bosIseBildir();
                return QWidget::eventFilter(watched, event);
            }
            XPFrm->show();
            XPFrm->raise();
            // The main frame is disabled while the picker is open; XPButton4_Click enables it
            // again.
            frmANA->setEnabled(false);
            lstBox->setFocus();
        }
        return QWidget::eventFilter(watched, event);
    });
}

// Keeps only digits, at most 11: a typed "12 a345" becomes "12345". The text is set again only
// when something was dropped.
void frm_Personel::tcSadeRakam()
{
    const QString text = txt[0]->text();
    QString rakamlar;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            rakamlar += c;
    rakamlar.truncate(11);
    if (rakamlar != text)
        txt[0]->setText(rakamlar);
}

void frm_Personel::tcKontrol()
{
    // An empty box passes; 1 to 10 characters are refused, and focus returns to the box through
    // postAction after the message.
    const qsizetype n = txt[0]->text().trimmed().size();
    if (n > 0 && n < 11) {
        ui::MsgBox(QStringLiteral("T.C. Kimlik numarası 11 haneden küçük olamaz."), ui::vbCritical,
                   QStringLiteral("Dikkat"));
        core::postAction(txt[0], qOverload<>(&QWidget::setFocus));
        return;
    }
    // The number's rule is not checked when the box is read-only, as it is for a stored card
    // opened with Düzelt.
    if (const QString kural = tcKuralHatasi(txt[0]->text().trimmed()); !kural.isEmpty() && !txt[0]->isReadOnly()) {
        ui::MsgBox(kural, ui::vbCritical, QStringLiteral("Dikkat"));
        core::postAction(txt[0], qOverload<>(&QWidget::setFocus));
        return;
    }
    // Only while entering a new card does an already stored number switch the screen to that card.
    if (YeniKayitModu && !txt[0]->isReadOnly())
        OncekiKayitlarKontrolu();
}

void frm_Personel::showEvent(QShowEvent *event)
{
    core::RunAction(this, [&] {
        // Form_Load runs on the first show only; it sets m_loaded itself.
        if (!m_loaded)
            Form_Load();
        QWidget::showEvent(event);
    });
}

void frm_Personel::sskVarsayilani(int index)
{
    // Status index 1 sets 14,00 in the premium box and any other index 7,50, written with a
    // decimal comma.
    core::SetSprTxt(mTxt[0], 1, 1, index == 1 ? QStringLiteral("14,00") : QStringLiteral("7,50"));
}

void frm_Personel::degisti()
{
    // Fills made by the screen while Yukleniyor is true do not count as edits.
    if (!Yukleniyor)
        Kaydedildi = false;
}

void frm_Personel::Form_Load()
{
    // Yukleniyor stays true until the end, so none of the fills below clear Kaydedildi.
    m_loaded = true;
    Yukleniyor = true;
    SeciliHarf = QStringLiteral("*");
    XPFrm->hide();
    // The province and code lists are filled before KartTemizle, which resets their choices and
    // disables them.
    IlDoldur();
    SecenekleriDoldur();
    KartTemizle();
    // A SonKayitId of 0 makes PersonelDoldur open the first row.
    SonKayitId = 0;
    CmbILILCE[1]->setEnabled(false);
    core::AktifKurumBilgileriOku();
    PersonelDoldur();
    if (!core::InternetVar()) {
        XPButton1->setEnabled(false);
        XPButton2->setEnabled(false);
    }
    YeniKayitModu = false;
    Kaydedildi = true;
    // A non-blank GunBilgisiYOK is taken as an identity number, and its card is opened at once if
    // the list has it.
    if (!GunBilgisiYOK.trimmed().isEmpty())
        TcKartiAc(GunBilgisiYOK);
    Yukleniyor = false;
}

void frm_Personel::SecenekleriDoldur()
{
    // List i fills xpCombo[i] for each of the kKodListesiSayisi lists, replacing earlier items.
    for (int i = 0; i < kKodListesiSayisi; ++i) {
        xpCombo[size_t(i)]->clear();
        xpCombo[size_t(i)]->addItems(kodListesi(i));
    }
}

void frm_Personel::IlDoldur()
{
    CmbILILCE[0]->clear();
    CmbILILCE[1]->clear();
    CmbILILCE[1]->setEnabled(false);
    // If the province database cannot be opened, both lists stay empty; other failures are
    // reported by Trap under "IlDoldur".
    core::Trap(QStringLiteral("IlDoldur"), [this] {
        core::ScopedDb db(core::dbIl);
        if (!db.isOpen())
            return;
        CmbILILCE[0]->addItems(personnel::iller(*db));
    });
    // The first province is chosen and its districts loaded, so the district list is never shown
    // for no province.
    if (CmbILILCE[0]->count() > 0) {
        CmbILILCE[0]->setCurrentIndex(0);
        IlceleriDoldur();
    }
}

void frm_Personel::IlceleriDoldur()
{
    // The district list is enabled here; kartGoster disables it again after showing a card.
    CmbILILCE[1]->setEnabled(true);
    CmbILILCE[1]->clear();
    // The province is read before the lambda, which captures it by reference.
    const QString il = CmbILILCE[0]->currentText();
    core::Trap(QStringLiteral("IlceleriDoldur"), [this, &il] {
        core::ScopedDb db(core::dbIl);
        if (!db.isOpen())
            return;
        CmbILILCE[1]->addItems(personnel::ilceler(*db, il));
    });
    if (CmbILILCE[1]->count() > 0)
        CmbILILCE[1]->setCurrentIndex(0);
}

// Empties and disables every input, clears the photo and forgets the loaded card. Kaydedildi ends
// up true, and Yukleniyor is left unchanged.
void frm_Personel::KartTemizle()
{
    core::SetBusyCursor();
    for (QLineEdit *box : txt) {
        box->clear();
        box->setEnabled(false);
    }
    for (QLineEdit *box : txtNufus) {
        box->clear();
        box->setEnabled(false);
    }
    txtistenAyrilisnedeni->clear();
    for (Grid *box : pTarih) {
        core::SetSprTxt(box, 1, 1, QString());
        box->setEnabled(false);
    }
    for (Grid *box : mTxt) {
        core::SetSprTxt(box, 1, 1, QString());
        box->setEnabled(false);
    }
    for (QComboBox *c : xpCombo) {
        // Each code list goes back to its first item.
        c->setCurrentIndex(0);
        c->setEnabled(false);
    }
    // The item a card's status added goes with the card.
    for (QComboBox *statu = xpCombo[size_t(kSskStatuListesi)]; statu->count() > kodListesi(kSskStatuListesi).size();)
        statu->removeItem(statu->count() - 1);
    sskVarsayilani(0); // the status rule follows every choice, an unchanged one too
    for (QComboBox *c : CmbILILCE) {
        // Index -1 leaves no province or district chosen, so kartDegerleri reads both as empty
        // text.
        c->setCurrentIndex(-1);
        c->setEnabled(false);
    }
    btnKaydet->setEnabled(false);
    core::clearOptions({opterkek, optKadin});
    opterkek->setEnabled(false);
    optKadin->setEnabled(false);
    XPButton1->setEnabled(false);
    XPButton2->setEnabled(false);
    fotoBosalt();
    m_yuklemeHatali = false;
    // No card is loaded until a load fills one in.
    YuklenenPerId = 0;
    YuklenenTcNo.clear();
    YuklenenAd.clear();
    YuklenenSoyad.clear();
    // The number box is editable again until BtnDuzelt_Click makes it read-only.
    txt[0]->setReadOnly(false);
    core::SetDefaultCursor();
    Kaydedildi = true;
}

// A card whose load failed stays locked: nothing is enabled and btnKaydet stays off, which
// BtnDuzelt_Click checks afterwards.
void frm_Personel::DuzenlemeyeAc()
{
    if (m_yuklemeHatali)
        return;
    core::SetBusyCursor();
    for (QLineEdit *box : txt)
        box->setEnabled(true);
    for (QLineEdit *box : txtNufus)
        box->setEnabled(true);
    btnKaydet->setEnabled(true);
    // A page whose address is not set stays off.
    const bool internet = core::InternetVar();
    // Each web lookup button needs both an internet connection and a configured address.
    XPButton1->setEnabled(internet && !core::WebSite(QString::fromUtf8(core::kWebTcKimlikKey)).isEmpty());
    XPButton2->setEnabled(internet && !core::WebSite(QString::fromUtf8(core::kWebSgkSicilKey)).isEmpty());
    opterkek->setEnabled(true);
    optKadin->setEnabled(true);
    for (Grid *box : pTarih)
        box->setEnabled(true);
    for (Grid *box : mTxt)
        box->setEnabled(true);
    for (QComboBox *c : xpCombo)
        c->setEnabled(true);
    for (QComboBox *c : CmbILILCE)
        c->setEnabled(true);
    core::SetDefaultCursor();
    // Opening for edit starts from a clean state, so only later user changes ask to be saved.
    Kaydedildi = true;
}

// Rebuilds the list for SeciliHarf and the ordering check, then selects and loads the row of
// SonKayitId, or the first row when it is 0.
void frm_Personel::PersonelDoldur()
{
    core::SetBusyCursor();
    m_panel->bosalt();
    bool acildi = false;
    const bool doldu = core::Trap(QStringLiteral("Personel doldur"), [&] {
        core::ScopedDb db(core::dbPersonel);
        if (!(acildi = db.isOpen()))
            return;
        kartListesi(*db, SeciliHarf, XPCheck1->isChecked(), m_liste);
        // Grid rows start at 1 and m_liste at 0, so row r shows m_liste[r - 1].
        m_panel->doldur(int(m_liste.size()), [this](Grid *g, int row) {
            const ListeSatiri &p = m_liste.at(row - 1);
            g->SetText(1, row, p.Per_Ad);
            g->SetText(2, row, p.Per_Soyad);
            g->SetInteger(3, row, p.Per_ID);
            g->SetText(4, row, p.Per_Tcno);
        });
    });
    core::SetDefaultCursor();
    // If reading fails or the database does not open, the card on screen is left as it was.
    if (!doldu || !acildi)
        return;
    // An empty list clears the card.
    if (sprPersonel->MaxRows() == 0) {
        KartTemizle();
        return;
    }
    const int row = SonKayitId < 1 ? 1 : perIdSatiri(SonKayitId);
    // A SonKayitId that is not in the new list leaves both the selection and the card as they
    // were.
    if (row < 1)
        return;
    satirSec(row);
    PersonelOKU(row);
}

// A linear search of hidden column 3 over rows 1 to MaxRows; returns 0 when the id is absent.
int frm_Personel::perIdSatiri(qint32 perId) const
{
    for (int r = 1; r <= sprPersonel->MaxRows(); ++r)
        if (qint32(core::NumOrZeroValue(sprPersonel->GetText(3, r))) == perId)
            return r;
    return 0;
}

void frm_Personel::HarfVurgula(int index) { m_panel->HarfVurgula(index); }

// Compares trimmed numbers and opens only the first match; when none matches, nothing happens.
void frm_Personel::TcKartiAc(const QString &tcno)
{
    const QString aranan = tcno.trimmed();
    for (int r = 1; r <= sprPersonel->MaxRows(); ++r)
        if (sprPersonel->GetText(4, r).trimmed() == aranan) {
            satirSec(r);
            sprPersonel->ShowCell(1, r);
            PersonelOKU(r);
            return;
        }
}

// A lock that could not be read blocks changes with its own warning, before the write right is
// checked.
bool frm_Personel::degistirilebilir()
{
    if (m_kilitOkunamadi) {
        core::KartKilidiOkunamadiUyarisi();
        return false;
    }
    return core::CheckYazmaHakki();
}

// Returns true when the caller may go on: nothing is pending, the user declined to save, or the
// save succeeded. It returns false only when the user chose to save and Kaydet refused or failed.
bool frm_Personel::degisiklikleriSor()
{
    if (Yukleniyor || Kaydedildi)
        return true;
    if (ui::MsgBox(kDegisiklikSorusu, ui::vbYesNo | ui::vbQuestion, QStringLiteral("Dikkat")) != ui::vbYes)
        return true;
    // Mode "E" makes Kaydet reset SonKayitId and, for an existing card, return without a message
    // or reload.
    return Kaydet(QStringLiteral("E"));
}

void frm_Personel::PersonelOKU(int row)
{
    if (!degisiklikleriSor()) {
        // The card keeps its edits; the list goes back to its row.
        const int kendi = YuklenenPerId > 0 ? perIdSatiri(YuklenenPerId) : 0;
        if (kendi > 0)
            satirSec(kendi);
        return;
    }
    // Yukleniyor stays true until the end, so filling the boxes does not set the change flag.
    Yukleniyor = true;
    KartTemizle();

    qint32 perId = 0;
    QString tcno;
    // A row outside the list leaves perId 0 and tcno empty, which the read below treats as a row
    // without a card.
    if (row >= 1 && row <= sprPersonel->MaxRows()) {
        perId = qint32(core::NumOrZeroValue(sprPersonel->GetText(3, row)));
        tcno = sprPersonel->GetText(4, row).trimmed();
    }

    m_kilitOkunamadi = false;
    // Without a card id, ExitProgram("E") is called instead of taking a lock.
    if (perId <= 0)
        core::ExitProgram(QStringLiteral("E"));
    else
        switch (core::KullaniciKontrolKaydet(perId)) {
        case core::KartKilidi::Alindi:
            break;
        case core::KartKilidi::Tutuluyor:
            core::user().YazmaHakki = false;
            break;
        case core::KartKilidi::Okunamadi:
            m_kilitOkunamadi = true;
            break;
        }

    core::SetBusyCursor();
    KartDegerleri kart;
    QVector<SigmayanMetin> sigmayan;
    bool acildi = true;
    const bool tamam = core::Trap(QStringLiteral("PersonelOKU"), [&] {
        if (perId <= 0 && tcno.isEmpty())
            return; // a row without a card
        core::ScopedDb db(core::dbPersonel);
        if (!(acildi = db.isOpen()))
            return;
        // A failing read still shows whatever kartOku had filled, then rethrows so Trap reports it
        // and the card is marked as failed below.
        try {
            kartOku(*db, tcno, perId, kart);
        } catch (...) {
            kartGoster(kart);
            throw;
        }
        // All values are checked against their boxes before any is shown, so the card is shown
        // whole or not at all.
        sigmayan = kutuyaSigmayanlar(kart);
        if (sigmayan.isEmpty())
            kartGoster(kart);
    });
    // A box would show, and save, such a text cut: the card is not shown.
    if (!sigmayan.isEmpty()) {
        core::SetDefaultCursor();
        sigmayanMetinleriBildir(sigmayan);
        acildi = false;
    }
    // Only a complete load records the id, number and names that Düzelt, Sil and the name change
    // use. Anything else sets m_yuklemeHatali, which keeps Kaydet and DuzenlemeyeAc off.
    if (tamam && acildi) {
        YuklenenPerId = perId;
        YuklenenTcNo = kart.txt[0];
        YuklenenAd = kart.txt[2];
        YuklenenSoyad = kart.txt[3];
    } else {
        m_yuklemeHatali = true;
    }
    // The photo is looked up by whatever number txt[0] holds now, which is empty after a failed
    // load.
    FotoGoster();
    Yukleniyor = false;
    core::SetDefaultCursor();
}

// Each offending box is named by the text of the label whose buddy it is, falling back to its
// object name; for example "Adres = …".
void frm_Personel::sigmayanMetinleriBildir(const QVector<SigmayanMetin> &sigmayan)
{
    QStringList alanlar;
    for (const SigmayanMetin &m : sigmayan) {
        QString baslik = m.kontrol;
        const auto *box = findChild<QWidget *>(m.kontrol);
        for (const QLabel *label : findChildren<QLabel *>())
            if (box && label->buddy() == box)
                baslik = label->text();
        alanlar << baslik + QStringLiteral(" = ") + m.metin;
    }
    ui::MsgBox(QStringLiteral("Personel kartında kutusuna sığmayan değer olduğundan kart gösterilmedi:\r\n\r\n")
                   + alanlar.join(QStringLiteral(", ")),
               ui::vbCritical, QStringLiteral("DİKKAT"));
}

void frm_Personel::kartGoster(const KartDegerleri &kart)
{
    // txt[12] is skipped because it shows the description looked up from the code below.
    for (int i = 0; i < 22; ++i)
        if (i != 12)
            txt[size_t(i)]->setText(kart.txt[size_t(i)]);
    txtistenAyrilisnedeni->setText(kart.ayrilisKodu);
    if (!kart.ayrilisKodu.isEmpty())
        txt[12]->setText(core::ParametreAciklamasiOku(quint8(core::NumOrZeroValue(kart.ayrilisKodu)),
                                                      core::kodIstenAyrilma));
    // A status no choice of the list makes is shown as one more item.
    QComboBox *statu = xpCombo[size_t(kSskStatuListesi)];
    // sskStatuOgeleri lists the items needed for this code; items beyond the current count are
    // appended so setCurrentIndex can reach it, and KartTemizle removes them again.
    const QStringList statuler = sskStatuOgeleri(kart.kod[size_t(kSskStatuListesi)]);
    for (qsizetype i = statu->count(); i < statuler.size(); ++i)
        statu->addItem(statuler[i]);
    for (int i = 0; i < 10; ++i)
        xpCombo[size_t(i)]->setCurrentIndex(kart.kod[size_t(i)]);
    opthspSekli[kart.net ? 1 : 0]->setChecked(true);
    kutuYaz(mTxt[0], kart.sskKes);
    kutuYaz(mTxt[1], kart.ucret);
    for (int i = 0; i < 6; ++i)
        core::SetSprTxt(pTarih[size_t(i)], 1, 1, kart.tarih[size_t(i)]);
    // Without civil data, the civil boxes, province and gender stay as KartTemizle left them.
    if (!kart.nufusVar)
        return;
    for (int i = 0; i < 8; ++i)
        txtNufus[size_t(i)]->setText(kart.nufus[size_t(i)]);
    if (!kart.il.isEmpty()) {
        QStringList iller;
        for (int i = 0; i < CmbILILCE[0]->count(); ++i)
            iller << CmbILILCE[0]->itemText(i);
        // ilSec picks the stored province among the loaded names, given the current index, and its
        // districts are loaded before the district is picked the same way.
        CmbILILCE[0]->setCurrentIndex(ilSec(iller, kart.il, CmbILILCE[0]->currentIndex()));
        IlceleriDoldur();
        QStringList ilceler;
        for (int i = 0; i < CmbILILCE[1]->count(); ++i)
            ilceler << CmbILILCE[1]->itemText(i);
        CmbILILCE[1]->setCurrentIndex(ilSec(ilceler, kart.ilce, CmbILILCE[1]->currentIndex()));
    }
    (kart.cinsiyet == 1 ? optKadin : opterkek)->setChecked(true);
    // The district list is disabled after showing; DuzenlemeyeAc enables it for editing.
    CmbILILCE[1]->setEnabled(false);
}

// Reads back every box that kartGoster fills, in the same order, but also reads txt[12] and takes
// the code from the hidden box. A province list at index -1 gives empty text.
KartDegerleri frm_Personel::kartDegerleri() const
{
    KartDegerleri kart;
    for (int i = 0; i < 22; ++i)
        kart.txt[size_t(i)] = txt[size_t(i)]->text();
    kart.ayrilisKodu = txtistenAyrilisnedeni->text();
    for (int i = 0; i < 10; ++i)
        kart.kod[size_t(i)] = xpCombo[size_t(i)]->currentIndex();
    kart.net = opthspSekli[1]->isChecked();
    kart.sskKes = core::cellNumber(mTxt[0]);
    kart.ucret = core::cellNumber(mTxt[1]);
    for (int i = 0; i < 6; ++i)
        kart.tarih[size_t(i)] = pTarih[size_t(i)]->GetText(1, 1);
    for (int i = 0; i < 8; ++i)
        kart.nufus[size_t(i)] = txtNufus[size_t(i)]->text();
    kart.il = CmbILILCE[0]->currentIndex() >= 0 ? CmbILILCE[0]->currentText() : QString();
    kart.ilce = CmbILILCE[1]->currentIndex() >= 0 ? CmbILILCE[1]->currentText() : QString();
    kart.cinsiyet = optKadin->isChecked() ? 1 : 0;
    return kart;
}

// Checks, confirms and writes the card. It returns false on a failed load, a failed check, missing
// rights, the user declining, a failed write or a number that belongs to another name.
bool frm_Personel::Kaydet(const QString &mode)
{
    if (m_yuklemeHatali)
        return false;
    // The first check does not accept the hire-date warning. If that is what it finds, Yes ends
    // the save and No rechecks with the warning accepted.
    const DenetlenenKart denetlenen = denetlenenKart(kartDegerleri());
    KartHatasi hata = kartDenetle(denetlenen, false);
    if (hata.denetim == KartDenetimi::IseGirisTarihi) {
        if (ui::MsgBox(hata.mesaj, ui::vbYesNo | ui::vbQuestion, hata.baslik) == ui::vbYes)
            return false;
        hata = kartDenetle(denetlenen, true);
    }
    // Any remaining finding stops the save, and a number finding puts focus back on the number
    // box.
    if (hata) {
        ui::MsgBox(hata.mesaj, ui::vbCritical, hata.baslik);
        if (hata.denetim == KartDenetimi::TcNo)
            txt[0]->setFocus();
        return false;
    }
    // A number typed on this card follows the number's rule, as leaving its
    // box tells; a stored one shown read-only is not the clerk's to change here.
    if (const QString kural = tcKuralHatasi(txt[0]->text()); !kural.isEmpty() && !txt[0]->isReadOnly()) {
        ui::MsgBox(kural, ui::vbCritical, QStringLiteral("Dikkat"));
        txt[0]->setFocus();
        return false;
    }
    // The child count must be a whole number from 0 to kEnFazlaCocuk; "2,5" is refused here,
    // quoted as typed.
    if (!cocukSayisi(txt[9]->text())) {
        ui::MsgBox(QStringLiteral("\"Çocuk Sayısı\" kutusundaki \"%1\" değeri saklanamaz: bu kutuya 0 ile %2 arasında bir tam "
                                  "sayı girilebilir. Kart kaydedilmedi.")
                       .arg(txt[9]->text().trimmed())
                       .arg(kEnFazlaCocuk),
                   ui::vbCritical, QStringLiteral("DİKKAT"));
        txt[9]->setFocus();
        return false;
    }
    // The lock and the write right are checked only after the values pass.
    if (!degistirilebilir())
        return false;
    const QString tc = txt[0]->text();
    if (ui::MsgBox(tc + QStringLiteral(" TC Kimlik numarası ile ")
                       + core::TrUpper(txt[2]->text() + u' ' + txt[3]->text())
                       + QStringLiteral(" isimli personele ait bilgiler üzerinde işlem yapıyorsunuz.\r\n"
                                        "İşleme devam etmek istiyor musunuz ?"),
                   ui::vbYesNo | ui::vbQuestion, QStringLiteral("KAYIT İŞLEMİ"))
        != ui::vbYes)
        return false;

    core::SetBusyCursor();
    KayitSonucu sonuc;
    bool acildi = false;
    // The widgets are read again inside the write rather than reusing the checked copy.
    const bool yazildi = core::Trap(QStringLiteral("Kaydet"), [&] {
        core::ScopedDb db(core::dbPersonel);
        if (!(acildi = db.isOpen()))
            return;
        sonuc = kartKaydet(*db, kartDegerleri());
    });
    core::SetDefaultCursor();
    if (!yazildi || !acildi)
        return false;
    // baskaIsim means the number belongs to a stored card with another name; the card is not
    // treated as saved and stays changed.
    if (sonuc.baskaIsim) {
        ui::MsgBox(tc + QStringLiteral(" TC Kimlik numarası ile daha önceden kaydedilmiş olan ") + sonuc.kayitliIsim
                       + QStringLiteral(" isimli personel üzerinde değişiklik yapmaya çalışıyorsunuz.\r\n\r\n"
                                        "İşlem sonlandırılacaktır."),
                   ui::vbCritical, QStringLiteral("DİKKAT !"));
        return false;
    }
    btnKaydet->setEnabled(false);
    Kaydedildi = true;
    // Mode "E" (a save asked before leaving the card) clears SonKayitId and returns quietly for an
    // existing card. A new card in that mode reloads to the first row, and a normal save reloads
    // and reselects sonuc.perId.
    if (mode.trimmed() == QLatin1String("E")) {
        SonKayitId = 0;
        if (!YeniKayitModu)
            return true;
    } else {
        SonKayitId = sonuc.perId;
    }
    ui::MsgBox(QStringLiteral("Kayıt işlemi başarıyla tamamlanmıştır."), ui::vbInformation,
               QStringLiteral("Korvan Vuridavuru"));
    core::KullaniciKaydet(sonuc.perId);
    PersonelDoldur();
    YeniKayitModu = false;
    return true;
}

// m_foto keeps the shown image for FotoKaydet and deletePhoto_Click; the take-picture buttons hide
// once a picture is in place.
void frm_Personel::fotoKoy(const QImage &image)
{
    m_foto = image;
    Picture1->setPixmap(QPixmap::fromImage(image));
    cmdResimAl[0]->hide();
    cmdResimAl[1]->hide();
}

void frm_Personel::fotoBosalt()
{
    m_foto = QImage();
    Picture1->clear();
    cmdResimAl[0]->show();
    cmdResimAl[1]->show();
}

// The picture is emptied first, so a missing or unreadable file leaves no earlier card's picture
// on screen.
void frm_Personel::FotoGoster()
{
    fotoBosalt();
    const QString path = fotoDosyasi(txt[0]->text().trimmed());
    if (path.isEmpty() || !platform::fs::isFile(path))
        return;
    const QImage image(path);
    if (!image.isNull())
        fotoKoy(image);
}

namespace {

// JPEG files first, then bitmaps; either in any letter case.
const char kFotoFiltresi[] = "JPG dosyaları (*.jpg *.JPG);;BMP Dosyaları (*.bmp *.BMP)";

} // namespace

// Returns true when nothing needs storing: no number, no picture, or a number without a photo
// file. Otherwise the image is converted to BMP in memory and written by fotoYaz, and any failure
// is shown through fotoHatasi and returns false.
bool frm_Personel::FotoKaydet()
{
    const QString tcno = txt[0]->text();
    if (tcno.trimmed().isEmpty() || m_foto.isNull())
        return true;
    if (fotoDosyasi(tcno).isEmpty())
        return true; // not an identity number: the picture is shown, not stored
    QByteArray bmp;
    QBuffer buffer(&bmp);
    try {
        if (!buffer.open(QIODevice::WriteOnly) || !m_foto.save(&buffer, "BMP"))
            throw platform::Error(platform::ErrPathFileAccess, QStringLiteral("Resim BMP biçimine çevrilemedi."));
        fotoYaz(tcno, bmp);
    } catch (const platform::Error &e) {
        fotoHatasi(e.description());
        return false;
    }
    return true;
}

void frm_Personel::cmdResimAl_Click(int index)
{
    if (index == 1) {
        // The camera screen gets the number. After the modal run, the QPointer tells whether it
        // still exists, and the photo is read again from its file when a picture was taken.
        const QString tcno = txt[0]->text().trimmed();
        if (tcno.isEmpty() || !degistirilebilir())
            return;
        QPointer<frm_webcam> kamera = new frm_webcam(tcno, this);
        ui::runModal(kamera);
        if (!kamera)
            return;
        const bool alindi = kamera->FotoAlindi;
        delete kamera.data();
        if (alindi)
            FotoGoster();
        return;
    }
    if (!degistirilebilir())
        return;
    const QString dosya = ui::getOpenFileName(this, QString(), QString(), QString::fromUtf8(kFotoFiltresi));
    if (dosya.isEmpty())
        return;
    const QImage image(dosya);
    if (image.isNull()) {
        fotoHatasi();
        return;
    }
    // m_foto is set before FotoKaydet, which saves m_foto, and restored if the save fails, so the
    // screen and file keep the previous picture.
    const QImage onceki = m_foto;
    m_foto = image;
    if (!FotoKaydet()) {
        m_foto = onceki;
        return;
    }
    fotoKoy(image);
}

void frm_Personel::deletePhoto_Click()
{
    // With no picture shown there is nothing to delete.
    if (m_foto.isNull() || !degistirilebilir())
        return;
    if (ui::MsgBox(QStringLiteral("Fotoğrafı silmek istiyor musunuz ?"),
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("Dikkat"))
        != ui::vbYes)
        return;
    const QString tcno = txt[0]->text();
    if (tcno.trimmed().isEmpty() || fotoDosyasi(tcno).isEmpty())
        return;
    try {
        // fotoSil's result is not used: a file that was already gone still clears the picture.
        fotoSil(tcno);
    } catch (const platform::Error &e) {
        fotoHatasi(e.description());
        return;
    }
    fotoBosalt();
}

// sicil adds the father's name to the required fields. The message lists the values as they stand,
// and for the registry lookup it also shows the first surname.
bool frm_Personel::webBilgileriTamam(bool sicil)
{
    const QString dogum = core::GetSprTxt(pTarih[5], 1, 1);
    bool eksik = txt[0]->text().trimmed().isEmpty() || txt[2]->text().trimmed().isEmpty()
        || txt[3]->text().trimmed().isEmpty() || !core::IsValidDate(dogum);
    if (sicil)
        eksik = eksik || txtNufus[1]->text().trimmed().isEmpty();
    if (!eksik)
        return true;
    QString mesaj = QStringLiteral("Aşağıdaki bilgilerde eksiklik vardır. Lütfen kontrol ediniz.\r\n\r\n")
        + QStringLiteral("Doğum Tarihi :") + dogum + QStringLiteral("\r\n") + QStringLiteral("TCNO      :")
        + txt[0]->text() + QStringLiteral("\r\n") + QStringLiteral("Adı       :") + txt[2]->text()
        + QStringLiteral("\r\n") + QStringLiteral("Soyadı    :") + txt[3]->text();
    if (sicil)
        mesaj += QStringLiteral("\r\n") + QStringLiteral("Baba Adı  :") + txtNufus[1]->text() + QStringLiteral("\r\n")
            + QStringLiteral("İlk Soyad :") + txt[4]->text();
    ui::MsgBox(mesaj, ui::vbCritical | ui::vbOKOnly, QStringLiteral("Dikkat"));
    return false;
}

void frm_Personel::XPButton1_Click()
{
    if (!webBilgileriTamam(false))
        return;
    QPointer<frm_TcNo> sayfa = new frm_TcNo(this);
    sayfa->DonecekForm = this;
    sayfa->tcno = txt[0]->text();
    sayfa->Adi = txt[2]->text();
    sayfa->Soyadi = txt[3]->text();
    // webBilgileriTamam has already checked the birth date with IsValidDate, so ReadDate's result
    // is dereferenced for its year.
    sayfa->DogumYili = QString::number(core::ReadDate(core::GetSprTxt(pTarih[5], 1, 1))->year());
    ui::runModal(sayfa);
    // If the page deleted itself during the run, data() is null and the delete does nothing.
    delete sayfa.data();
}

void frm_Personel::XPButton2_Click()
{
    if (!webBilgileriTamam(true))
        return;
    QPointer<frm_Ssk> sayfa = new frm_Ssk(this);
    sayfa->tcno = txt[0]->text();
    sayfa->Adi = txt[2]->text();
    sayfa->Soyadi = txt[3]->text();
    sayfa->BabaAdi = txtNufus[1]->text();
    sayfa->DogumYili = QString::number(core::ReadDate(core::GetSprTxt(pTarih[5], 1, 1))->year());
    sayfa->IlkSoyad = txt[4]->text().trimmed();
    // The number found goes into "SSK NO" as a change of the card; the
    // connection ends with either screen.
    core::connectAction(sayfa.data(), &frm_Ssk::sicilNoBulundu, txt[1], [this](const QString &no) { txt[1]->setText(no); });
    ui::runModal(sayfa);
    delete sayfa.data();
}

void frm_Personel::optF_Click(int index)
{
    if (Yukleniyor)
        return;
    // The clicked letter button's caption becomes the filter, "*" showing everyone.
    SeciliHarf = optF[index]->text();
    HarfVurgula(index);
    PersonelDoldur();
}

void frm_Personel::XPCheck1_Click() { PersonelDoldur(); }

void frm_Personel::cmdKurumDegistir_Click()
{
    // Unsaved changes are settled before another institution becomes current.
    if (!Yukleniyor && !Kaydedildi) {
        // No drops the edits; Yes saves in mode "E", and if that fails the institution stays
        // unchanged.
        if (ui::MsgBox(kDegisiklikSorusu, ui::vbYesNo | ui::vbQuestion, QStringLiteral("Dikkat")) == ui::vbYes) {
            if (!Kaydet(QStringLiteral("E")))
                return;
        }
        // After a successful save or a No, the flag is set so the reload below asks nothing.
        Kaydedildi = true;
    }
    {
        // The chooser is destroyed at the end of this block, before the new institution's details
        // are read.
        auto kurumSec = std::make_unique<core::frm_kurumSec>(this);
        kurumSec->Sorma = QStringLiteral("E");
        ui::runModal(kurumSec.get());
    }
    core::AktifKurumBilgileriOku();
    // The new institution's list opens at its first row.
    SonKayitId = 0;
    PersonelDoldur();
}

void frm_Personel::BtnExit_Click()
{
    // The window is left when nothing is pending, the user answers No, or the save succeeds.
    // Kaydet is called without a mode here, so a successful save also shows its message and
    // reloads the list.
    if (!Kaydedildi
        && ui::MsgBox(kDegisiklikSorusu, ui::vbYesNo | ui::vbQuestion, QStringLiteral("Dikkat")) == ui::vbYes
        && !Kaydet()) {
        // The save was refused or failed: the edits stay on screen.
        return;
    }
    // close() destroys the window because of WA_DeleteOnClose.
    core::ExitProgram(QStringLiteral("E"));
    core::CloseChildForm();
    close();
}

// Looks the number up among stored cards. On a hit, the new card's entries are dropped (Kaydedildi
// true, so PersonelOKU asks nothing) and the stored card is opened instead.
void frm_Personel::OncekiKayitlarKontrolu()
{
    qint32 perId = 0;
    const QString tcno = txt[0]->text();
    core::Trap(QStringLiteral("OncekiKayitlarKontrolu"), [&] {
        core::ScopedDb db(core::dbPersonel);
        if (db.isOpen())
            perId = kayitliKartId(*db, tcno);
    });
    if (perId <= 0)
        return;
    Kaydedildi = true;
    const int row = perIdSatiri(perId);
    if (row < 1)
        return;
    sprPersonel->ShowCell(1, row);
    satirSec(row);
    PersonelOKU(row);
}

bool frm_Personel::ListeDoldur(const QString &tablo)
{
    return m_kodListesi->ListeDoldur([&tablo](core::Database &sabit) { return personnel::kodListesi(sabit, tablo); });
}

void frm_Personel::XPButton4_Click()
{
    XPFrm->hide();
    frmANA->setEnabled(true);
    // Focus moves on to txt[13], the tax number box.
    txt[13]->setFocus();
}

void frm_Personel::XPButton5_Click()
{
    QListWidgetItem *item = lstBox->currentItem();
    // Nothing happens unless an item is both current and selected.
    if (!item || !item->isSelected())
        return;
    // "3-Belirsiz süreli ...": the code, and the description whole, dashes
    // and all.
    txtistenAyrilisnedeni->setText(item->text().section(u'-', 0, 0));
    txt[12]->setText(item->text().section(u'-', 1));
    XPButton4_Click();
}

void frm_Personel::BtnYeni_Click()
{
    // ExitProgram("E") is called before the write right is checked, and so even when it is
    // refused.
    core::ExitProgram(QStringLiteral("E"));
    if (!degistirilebilir())
        return;
    KartTemizle();
    DuzenlemeyeAc();
    // The first three code lists start a new card at their second item.
    for (int i = 0; i < 3; ++i)
        xpCombo[size_t(i)]->setCurrentIndex(1);
    YeniKayitModu = true;
    opthspSekli[0]->setChecked(true);
    txt[0]->setFocus();
}

void frm_Personel::BtnDuzelt_Click()
{
    if (!degistirilebilir())
        return;
    if (YuklenenPerId <= 0 || txt[0]->text().trimmed().isEmpty())
        return;
    DuzenlemeyeAc();
    if (!btnKaydet->isEnabled())
        return; // a half-loaded card stays locked
    // A number changes only through the bulk change.
    txt[0]->setReadOnly(true);
    YeniKayitModu = false;
}

void frm_Personel::BtnSil_Click()
{
    if (!degistirilebilir())
        return;
    // Only a card that loaded completely has YuklenenPerId and YuklenenTcNo set.
    if (YuklenenPerId <= 0 || YuklenenTcNo.trimmed().isEmpty())
        return;
    const QString soru = YuklenenTcNo + QStringLiteral(" TC Kimlik Numaralı \r\n") + YuklenenAd + u' ' + YuklenenSoyad
                         + QStringLiteral(" personelinin kaydı silinecektir. Buna bağlı olarak PUANTAJ kayıtlarıda "
                                          "silinecektir.\r\nİşleme devam etmek istiyor musunuz ?");
    if (ui::MsgBox(soru, ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("Dikkat")) != ui::vbYes)
        return;
    bool silindi = false;
    const bool tamam = core::Trap(QStringLiteral("SİL"), [&] {
        core::ScopedDb db(core::dbPersonel);
        if (db.isOpen())
            silindi = kartSil(*db, YuklenenPerId, YuklenenTcNo.trimmed());
    });
    if (!tamam || !silindi)
        return;
    Kaydedildi = true; // the edits of a deleted card have nothing to go to
    core::ExitProgram(QStringLiteral("E"));
    PersonelDoldur();
    ui::MsgBox(QStringLiteral("Kayıt silme işlemi başarıyla tamamlanmıştır."), ui::vbInformation,
               QStringLiteral("Korvan Vuridavuru"));
}

void frm_Personel::btnAdsoyadChange_Click()
{
    if (!degistirilebilir())
        return;
    if (YuklenenPerId <= 0)
        return;
    // The names come from the loaded card, not the boxes, so edits made there are not used.
    const QString ad = YuklenenAd.trimmed(), soyad = YuklenenSoyad.trimmed();
    if (ad.isEmpty() || soyad.isEmpty())
        return;
    if (ui::MsgBox(ad + u' ' + soyad + QStringLiteral(" isimli personelin AD SOYAD bilgisini değiştirmek mi istiyorsunuz ?"),
                   ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("Korvan Vuridavuru"))
        != ui::vbYes)
        return;
    // The main frame is disabled while the panel is open; XPButton6_Click enables it again.
    frmANA->setEnabled(false);
    XPText1[0]->setText(ad);
    XPText1[1]->setText(soyad);
    XPText1[2]->clear();
    XPText1[3]->clear();
    frmAdsoyadDegistir->show();
    frmAdsoyadDegistir->raise();
    XPText1[2]->setFocus();
}

void frm_Personel::XPButton6_Click()
{
    frmAdsoyadDegistir->hide();
    frmANA->setEnabled(true);
}

void frm_Personel::AdsoyadDegistir()
{
    // With both new boxes empty, nothing happens; an empty one takes the current value, so only
    // the other changes.
    if (XPText1[2]->text().trimmed().isEmpty() && XPText1[3]->text().trimmed().isEmpty())
        return;
    if (XPText1[2]->text().trimmed().isEmpty())
        XPText1[2]->setText(XPText1[0]->text());
    if (XPText1[3]->text().trimmed().isEmpty())
        XPText1[3]->setText(XPText1[1]->text());
    // The stored number of the loaded card chooses which records change.
    const QString tcno = YuklenenTcNo.trimmed();
    int degisen = 0;
    bool acildi = false;
    const bool tamam = core::Trap(QStringLiteral("AdsoyadDegistir"), [&] {
        core::ScopedDb db(core::dbPersonel);
        if ((acildi = db.isOpen()))
            degisen = adSoyadDegistir(*db, tcno, XPText1[2]->text().trimmed(), XPText1[3]->text().trimmed());
    });
    if (!tamam || !acildi)
        return; // the panel stays open
    XPButton6_Click();
    // degisen counts the changed records; 0 means no stored card had that number.
    if (degisen == 0) {
        ui::MsgBox(QStringLiteral("Kayıtlı olmayan personelin adı soyadı değiştirilemez."), ui::vbCritical,
                   QStringLiteral("DİKKAT"));
        return;
    }
    ui::MsgBox(QStringLiteral("Değişiklik başarıyla yapılmıştır."), ui::vbInformation,
               QStringLiteral("Korvan Vuridavuru"));
    PersonelDoldur();
    // The reload selects SonKayitId's row, so the renamed card is reopened by its number
    // afterwards.
    TcKartiAc(tcno);
}

void frm_Personel::satirSec(int row) { m_panel->satirSec(row); }

} // namespace personnel
