/*
 * Edits the active institution's company record in the personnel database: 37 text boxes, three
 * yes/no switches, a hazard degree choice and a block of premium rate cells. On first show
 * Form_Load clears the fields and BilgiOku fills them from FirmaOku. Save checks the SSK number
 * parts, writes through FirmaYaz and closes; Exit asks to save when Kaydedildi says edits are
 * unsaved. Yukleniyor is held true while loading so the change handlers do not count loaded text
 * as an edit. Delete removes the whole institution and ends the program.
 */
#include "parameters/screens/frm_sabitler.h"

#include "parameters/model/firm_record.h"
#include "parameters/model/institution_delete.h"
#include "parameters/screens/parts.h"

#include "core/ui/actions.h"
#include "core/ui/child_forms.h"
#include "core/model/database.h"
#include "core/ui/error_box.h"
#include "core/ui/keyboard.h"
#include "core/model/login_state.h"
#include "core/model/rights.h"
#include "core/base/value_utils.h"
#include "platform/grid/grid.h"
#include "platform/grid/keys.h"
#include "platform/ui/messages.h"
#include "platform/ui/units.h"
#include "core/ui/data_access.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace parameters {

namespace ui = platform::ui;
using platform::grid::Grid;

namespace {

// Boxes that take digits, backspace, "," and "." only.
bool numericBox(int i) { return i == 0 || (i >= 10 && i <= 12) || (i >= 17 && i <= 23) || i >= 26; }

// Maximum length per box index, valid for 0 to 36, which the constructor's loop keeps to; box 0
// takes 11 characters and box 17 one.
int maxLength(int i)
{
    static const int lengths[37] = {11, 50, 50, 50, 50, 50, 50, 50, 50, 10, 5, 11, 11, 50, 50, 15, 10, 1, 5,
                                    2,  9,  3,  2,  2,  50, 15, 2,  2,  2,  2, 2, 2,  2,  2,  2,  2,  2};
    return lengths[i];
}

QLabel *caption(const QString &text, QWidget *parent) { return new QLabel(text, parent); }

// Rows close together, as the screen has no height to spare.
void compact(QLayout *layout)
{
    layout->setContentsMargins(6, 2, 6, 4);
    layout->setSpacing(3);
}

// Builds a titled EVET/HAYIR radio pair, hands both buttons back through the reference arguments
// and names them XPOption1_<first> and XPOption1_<first + 1>; EVET starts checked until BilgiOku
// sets the pair.
QGroupBox *switchFrame(const QString &title, QRadioButton *&evet, QRadioButton *&hayir, int first, QWidget *parent)
{
    auto *frame = new QGroupBox(title, parent);
    evet = new QRadioButton(QStringLiteral("EVET"), frame);
    evet->setObjectName(QStringLiteral("XPOption1_%1").arg(first));
    hayir = new QRadioButton(QStringLiteral("HAYIR"), frame);
    hayir->setObjectName(QStringLiteral("XPOption1_%1").arg(first + 1));
    evet->setChecked(true);
    auto *row = new QHBoxLayout(frame);
    compact(row);
    row->addWidget(evet);
    row->addWidget(hayir);
    return frame;
}

} // namespace

frm_sabitler::frm_sabitler(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::Tool)
{
    setObjectName(QStringLiteral("frm_sabitler"));
    setWindowTitle(QStringLiteral("Firma Tanımları"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(ui::twips(14520), ui::twips(9030));

    // Boxes 17 to 23 and from 26 on are centred, and 26 to 35 are hidden.
    for (int i = 0; i < 37; ++i) {
        txt[i] = makeBox(this, QStringLiteral("txt_%1").arg(i), maxLength(i));
        if ((i >= 17 && i <= 23) || i >= 26)
            txt[i]->setAlignment(Qt::AlignCenter);
        if (i >= 26 && i <= 35)
            txt[i]->setVisible(false);
    }
    {
        // The tax number box gets its own background colour, matching its bold dark-red caption
        // below.
        QPalette p = txt[15]->palette();
        p.setColor(QPalette::Base, ui::vbColor(0xC0FFFF));
        txt[15]->setPalette(p);
    }

    // The screen fits below the logo strip on a 1366 x 768 display: tight
    // margins, and frames that share their rows.

    // İŞ YERİ BİLGİLERİ: name and title, the three switches beside them.
    auto *isyeri = new QGroupBox(QStringLiteral("İŞ YERİ BİLGİLERİ"), this);
    auto *isyeriGrid = new QGridLayout(isyeri);
    compact(isyeriGrid);
    isyeriGrid->addWidget(caption(QStringLiteral("İŞYERİ ADI"), isyeri), 0, 0);
    isyeriGrid->addWidget(txt[2], 0, 1);
    isyeriGrid->addWidget(caption(QStringLiteral("İŞYERİ ÜNVANI"), isyeri), 1, 0);
    isyeriGrid->addWidget(txt[3], 1, 1);
    auto *switches = new QHBoxLayout;
    switches->addWidget(switchFrame(QStringLiteral("İŞSİZLİK SİGORTASI"), XPOption1[0], XPOption1[1], 0, isyeri));
    switches->addWidget(switchFrame(QStringLiteral("VERGİ"), XPOption1[2], XPOption1[3], 2, isyeri));
    switches->addWidget(switchFrame(QStringLiteral("DAMGA PULU"), XPOption1[4], XPOption1[5], 4, isyeri));
    isyeriGrid->addLayout(switches, 0, 2, 2, 1);
    isyeriGrid->setColumnStretch(1, 1);

    // İŞ VEREN BİLGİLERİ
    auto *isveren = new QGroupBox(QStringLiteral("İŞ VEREN BİLGİLERİ"), this);
    auto *isverenRow = new QHBoxLayout(isveren);
    compact(isverenRow);
    isverenRow->addWidget(caption(QStringLiteral("TC NO"), isveren));
    isverenRow->addWidget(txt[0]);
    isverenRow->addWidget(caption(QStringLiteral("ADI SOYADI"), isveren));
    isverenRow->addWidget(txt[1], 1);
    Image2 = makeHelpPicture(isveren, QStringLiteral("Sabitler"));
    isverenRow->addWidget(Image2);

    // ADRES BİLGİLERİ, three boxes a row.
    auto *adres = new QGroupBox(QStringLiteral("ADRES BİLGİLERİ"), this);
    auto *adresGrid = new QGridLayout(adres);
    compact(adresGrid);
    const QStringList adresCaptions{"İL",          "İLÇE",    "BUCAK/KÖY", "SEMT", "CADDE/SOKAK",
                                    "BİNA NO",     "POSTA KODU", "TELEFON", "FAX",  "E-MAIL ADRESİ"};
    // Ten captions fill a three-wide grid: entry i goes to row i / 3, its caption in column (i %
    // 3) * 2 and box txt[4 + i] beside it; TELEFON, i = 7, lands in row 2, columns 2 and 3, with
    // box 11.
    for (int i = 0; i < adresCaptions.size(); ++i) {
        adresGrid->addWidget(caption(adresCaptions[i], adres), i / 3, (i % 3) * 2);
        adresGrid->addWidget(txt[4 + i], i / 3, (i % 3) * 2 + 1);
    }
    for (int c : {1, 3, 5})
        adresGrid->setColumnStretch(c, 1);

    // Tax office and SGK number.
    auto *vergi = new QGroupBox(this);
    auto *vergiGrid = new QGridLayout(vergi);
    compact(vergiGrid);
    vergiGrid->addWidget(caption(QStringLiteral("VERGİ DAİRESİ"), vergi), 0, 0);
    vergiGrid->addWidget(txt[14], 0, 1);
    auto *vergiNo = caption(QStringLiteral("VERGİ NO"), vergi);
    {
        QFont f = vergiNo->font();
        f.setBold(true);
        vergiNo->setFont(f);
        QPalette p = vergiNo->palette();
        p.setColor(QPalette::WindowText, QColor(128, 0, 0));
        vergiNo->setPalette(p);
    }
    vergiGrid->addWidget(vergiNo, 0, 2);
    vergiGrid->addWidget(txt[15], 0, 3);
    vergiGrid->addWidget(caption(QStringLiteral("KİMLİK"), vergi), 0, 4);
    vergiGrid->addWidget(txt[16], 0, 5);
    auto *sskRow = new QHBoxLayout;
    // The seven SSK number parts share one row, each stretched by its digit count from
    // kSskNoParcalari, so longer parts get wider boxes.
    for (int i = 0; i < 7; ++i)
        sskRow->addWidget(txt[kSskNoIlkKutu + i], core::kSskNoParcalari[i]);
    vergiGrid->addWidget(caption(QStringLiteral("SSK NO"), vergi), 1, 0);
    vergiGrid->addLayout(sskRow, 1, 1, 1, 5);
    vergiGrid->addWidget(caption(QStringLiteral("BAĞLI OLDUĞUNUZ SSK"), vergi), 2, 0);
    vergiGrid->addWidget(txt[24], 2, 1, 1, 3);
    vergiGrid->addWidget(caption(QStringLiteral("BÖL.ÇAL.NO"), vergi), 2, 4);
    vergiGrid->addWidget(txt[25], 2, 5);
    auto *hidden = new QHBoxLayout;
    // The extra income and deduction code boxes sit here unseen; BilgiOku and Kaydet still fill
    // and read them.
    for (int i = kEkGelirIlkKutu; i < kEkGiderIlkKutu + kEkKodSayisi; ++i)
        hidden->addWidget(txt[i]);
    vergiGrid->addLayout(hidden, 3, 0, 1, 6);
    for (int c : {1, 3, 5})
        vergiGrid->setColumnStretch(c, 1);

    // Hazard class and degree above the premium rates.
    auto *tehlike = new QGroupBox(this);
    auto *tehlikeGrid = new QGridLayout(tehlike);
    compact(tehlikeGrid);
    auto *sinifBox = new QWidget(tehlike);
    auto *sinifRow = new QHBoxLayout(sinifBox);
    sinifRow->setContentsMargins(0, 0, 0, 0);
    sinifRow->addWidget(caption(QStringLiteral("İŞYERİ TEHLİKE SINIFI"), sinifBox));
    sinifRow->addWidget(txt[36]);
    sinifRow->addSpacing(12);
    sinifRow->addWidget(caption(QStringLiteral("TEHLİKE DERECESİ"), sinifBox));
    const char *const dereceler[3] = {"ÜST", "ALT", "NORMAL"};
    for (int i = 0; i < 3; ++i) {
        XPOption2[i] = new QRadioButton(QString::fromUtf8(dereceler[i]), sinifBox);
        XPOption2[i]->setObjectName(QStringLiteral("XPOption2_%1").arg(i));
        sinifRow->addWidget(XPOption2[i]);
    }
    sinifRow->addStretch(1);
    XPOption2[2]->setChecked(true);
    txt[36]->setMaximumWidth(60);
    tehlikeGrid->addWidget(sinifBox, 0, 0, 1, 4);
    tehlikeGrid->addWidget(caption(QStringLiteral("İşveren"), tehlike), 1, 1);
    tehlikeGrid->addWidget(caption(QStringLiteral("İşçi"), tehlike), 1, 2);
    // Rate cells exist only for indices 0, 1, 2, 4, 5, 6 and 7; index 3 stays null, which is why
    // AlanlariTemizle skips null cells. Return in a cell moves on as Tab does.
    for (int i : {0, 1, 2, 4, 5, 6, 7}) {
        spRX[i] = makeNumberCell(tehlike, QStringLiteral("spRX_%1").arg(i), kOranUstSinir);
        spRX[i]->setMinimumWidth(100);
        spRX[i]->setMaximumWidth(160);
        core::connectAction(spRX[i], &Grid::KeyDown, this, [cell = spRX[i]](int code, int) {
            if (code == platform::grid::vbKeyReturn)
                core::EnterAsTab(code, cell);
        });
    }
    // Each row gives a caption and its employer cell index; an employee index of -1 means the row
    // has no employee cell.
    const struct {
        const char *text;
        int employer;
        int employee;
    } rateRows[] = {{"KISA VADELİ SİGORTA KOLLARI PRİMİ", 0, -1},
                    {"MALÜLLÜK YAŞLILIK VE ÖLÜM SİGORTA PRİMİ", 1, 6},
                    {"GENEL SAĞLIK SİGORTASI PRİMİ", 2, 7},
                    {"KISA VADELİ SİGORTA KOLLARI PRİMİ (E)", 4, -1},
                    {"SOSYAL GÜVENLİK DESTEK PRİMİ (E)", 5, -1}};
    int row = 2;
    for (const auto &r : rateRows) {
        tehlikeGrid->addWidget(caption(QString::fromUtf8(r.text), tehlike), row, 0);
        tehlikeGrid->addWidget(spRX[r.employer], row, 1);
        // Each cell is registered under its row caption plus (İşveren) or (İşçi), so the two cells
        // of one row are told apart.
        core::nameRefusedNumbers(spRX[r.employer], QString::fromUtf8(r.text) + QStringLiteral(" (İşveren)"));
        if (r.employee >= 0) {
            tehlikeGrid->addWidget(spRX[r.employee], row, 2);
            core::nameRefusedNumbers(spRX[r.employee], QString::fromUtf8(r.text) + QStringLiteral(" (İşçi)"));
        }
        ++row;
    }
    tehlikeGrid->setColumnStretch(3, 1);
    // The empty row after the last rate takes the spare height, keeping the rate rows together at
    // the top.
    tehlikeGrid->setRowStretch(row, 1);

    // The buttons at the bottom right, beside the rates.
    XPButton3 = makeButton(this, QStringLiteral("XPButton3"), QStringLiteral("SİL"));
    XPButton1 = makeButton(this, QStringLiteral("XPButton1"), QStringLiteral("Kaydet"));
    XPButton2 = makeButton(this, QStringLiteral("XPButton2"), QStringLiteral("Çıkış"));
    auto *buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(XPButton3);
    buttons->addWidget(XPButton1);
    buttons->addWidget(XPButton2);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(tehlike, 1);
    bottom->addLayout(buttons);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(8, 4, 8, 6);
    page->setSpacing(4);
    page->addWidget(isyeri);
    page->addWidget(isveren);
    page->addWidget(adres);
    page->addWidget(vergi);
    page->addLayout(bottom);

    // Every box gets the focus tint, Enter-as-Tab and, for numericBox indices, the numeric filter.
    // A text change marks the screen unsaved unless a load is running; a change that leaves the
    // box blank does not count.
    for (int i = 0; i < 37; ++i) {
        QLineEdit *box = txt[i];
        core::installFocusTint(box);
        core::installEnterAsTab(box);
        if (numericBox(i))
            core::installNumericFilter(box);
        core::connectAction(box, &QLineEdit::textChanged, this, [this](const QString &text) {
            if (!Yukleniyor && !text.trimmed().isEmpty())
                Kaydedildi = false;
        });
    }
    // A click on any switch or degree option outside a load also marks the screen unsaved.
    for (QRadioButton *option : XPOption1)
        core::connectAction(option, &QRadioButton::clicked, this, [this] {
            if (!Yukleniyor)
                Kaydedildi = false;
        });
    for (QRadioButton *option : XPOption2)
        core::connectAction(option, &QRadioButton::clicked, this, [this] {
            if (!Yukleniyor)
                Kaydedildi = false;
        });
    core::connectAction(XPButton1, &QPushButton::clicked, this, &frm_sabitler::XPButton1_Click);
    core::connectAction(XPButton2, &QPushButton::clicked, this, &frm_sabitler::XPButton2_Click);
    core::connectAction(XPButton3, &QPushButton::clicked, this, &frm_sabitler::XPButton3_Click);

    // Tab follows the layout, frame by frame and row by row.
    QList<QWidget *> order{txt[2], txt[3]};
    for (QRadioButton *option : XPOption1)
        order << option;
    order << txt[0] << txt[1];
    for (int i = 4; i <= 25; ++i)
        order << txt[i];
    order << txt[36];
    for (QRadioButton *option : XPOption2)
        order << option;
    // Rate cells go row by row, employer before employee: 0, then 1 and 6, 2 and 7, then 4 and 5.
    for (int i : {0, 1, 6, 2, 7, 4, 5})
        order << spRX[i];
    order << XPButton3 << XPButton1 << XPButton2;
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void frm_sabitler::showEvent(QShowEvent *event)
{
    core::RunAction(this, [&] {
        // First show only; a later show keeps what is on screen.
        if (!m_loaded)
            Form_Load();
        QWidget::showEvent(event);
    });
}

void frm_sabitler::Form_Load()
{
    m_loaded = true;
    // Yukleniyor stays true while clearing and reading so neither counts as an edit, and
    // Kaydedildi is set afterwards so the loaded record starts as saved.
    Yukleniyor = true;
    AlanlariTemizle();
    BilgiOku();
    Yukleniyor = false;
    Kaydedildi = true;
}

void frm_sabitler::AlanlariTemizle()
{
    for (QLineEdit *box : txt)
        box->clear();
    // Index 3 was never created, so null cells are skipped.
    for (Grid *cell : spRX)
        if (cell)
            cell->SetText(1, 1, QString());
}

void frm_sabitler::BilgiOku()
{
    core::Database db;
    core::Trap(QStringLiteral("BilgiOku"), [&] {
        // When the database cannot be opened or FirmaOku finds no record, the fields stay as
        // AlanlariTemizle left them.
        db = core::OpenDataDb(core::dbPersonel, 0);
        if (!db.isOpen())
            return;
        const std::optional<Firma> firma = core::FirmaOku(db);
        if (!firma)
            return;
        // Box by box; a column the table lacks stops the filling there.
        for (const KutuMetni &k : kFirmaMetinKolonlari)
            txt[k.kutu]->setText(firma->alan(k.alan));
        // Switch i uses XPOption1[2i] for yes and [2i + 1] for no; only a stored "E" checks yes,
        // any other value checks no.
        for (int i = 0; i < 3; ++i) {
            const bool evet = firma->alan(kFirmaAnahtarlari[i]) == QLatin1String("E");
            XPOption1[2 * i]->setChecked(evet);
            XPOption1[2 * i + 1]->setChecked(!evet);
        }
        // The stored SSK number is split into its parts, one per box from kSskNoIlkKutu on.
        const QStringList ssk = core::SskNoParcalari(firma->alan(&Firma::sskNo));
        for (int i = 0; i < ssk.size(); ++i)
            txt[kSskNoIlkKutu + i]->setText(ssk[i]);
        const QStringList gelir = ekKodlari(firma->alan(&Firma::ekGelirler));
        const QStringList gider = ekKodlari(firma->alan(&Firma::ekGiderler));
        for (int i = 0; i < kEkKodSayisi; ++i) {
            txt[kEkGelirIlkKutu + i]->setText(gelir[i]);
            txt[kEkGiderIlkKutu + i]->setText(gider[i]);
        }
        // The option whose kTehlikeDereceleri text equals the stored degree is checked; with no
        // match the current choice stays, NORMAL on a fresh screen.
        const QString derece = firma->alan(&Firma::tehlikeDerecesi);
        for (int i = 0; i < 3; ++i)
            if (derece == QLatin1String(kTehlikeDereceleri[i]))
                XPOption2[i]->setChecked(true);
        // Each rate column's value goes into the first cell of its rate cell.
        for (const KutuOrani &k : kFirmaOranKolonlari)
            spRX[k.kutu]->SetFloat(1, 1, firma->alan(k.alan).deger());
    });
    core::CloseDatabase(db);
}

void frm_sabitler::Kaydet()
{
    // Without the write right nothing is written and no message appears.
    if (!core::CheckYazmaHakki())
        return;
    core::Database db;
    bool saved = false;
    core::Trap(QStringLiteral("Kaydet"), [&] {
        db = core::OpenDataDb(core::dbPersonel, 0);
        if (!db.isOpen())
            return;
        // The stored row keeps what the screen does not set (a degree when
        // no degree option is chosen).
        Firma firma = core::FirmaOku(db).value_or(Firma{});
        // Concatenates the trimmed texts of count boxes from first on, with no separator; the
        // extra codes are stored this way.
        auto joined = [this](int first, int count) {
            QString s;
            for (int i = first; i < first + count; ++i)
                s += txt[i]->text().trimmed();
            return s;
        };
        for (const KutuMetni &k : kFirmaMetinKolonlari)
            firma.*k.alan = txt[k.kutu]->text().trimmed();
        // Switch i is stored as "E" when its EVET button is checked and "H" otherwise.
        for (int i = 0; i < 3; ++i)
            firma.*kFirmaAnahtarlari[i] = XPOption1[2 * i]->isChecked() ? QStringLiteral("E") : QStringLiteral("H");
        // Only the joined sskNo is taken here; the part check was already run by sskNoGecerli in
        // XPButton1_Click.
        firma.sskNo = core::SskNoBirlestir(sskNoKutulari()).sskNo;
        firma.ekGelirler = joined(kEkGelirIlkKutu, kEkKodSayisi);
        firma.ekGiderler = joined(kEkGiderIlkKutu, kEkKodSayisi);
        // Only a checked degree option overwrites the degree read from the stored row.
        for (int i = 0; i < 3; ++i)
            if (XPOption2[i]->isChecked())
                firma.tehlikeDerecesi = QLatin1String(kTehlikeDereceleri[i]);
        for (const KutuOrani &k : kFirmaOranKolonlari)
            firma.*k.alan = core::Oran::of(cellNumber(spRX[k.kutu]));
        core::FirmaYaz(db, firma);
        // Set only once FirmaYaz has returned inside Trap, so the success message shows only after
        // the write went through.
        saved = true;
    });
    core::CloseDatabase(db);
    if (saved)
        ui::MsgBox(QStringLiteral("Kayıt işlemi başarıyla tamamlanmıştır."), ui::vbInformation,
                   QStringLiteral("Korvan Vuridavuru"));
}

// Collects the part texts untrimmed; the count comes from kSskNoParcalari, so it matches the boxes
// the constructor laid out.
QStringList frm_sabitler::sskNoKutulari() const
{
    QStringList parcalar;
    for (int i = 0; i < int(core::kSskNoParcalari.size()); ++i)
        parcalar << txt[kSskNoIlkKutu + i]->text();
    return parcalar;
}

// Returns true when the joined parts report no problem. Otherwise it names the failing box 1-based
// with its digit count (part index 2 reads "3. kutusu"), says why (an empty part while others are
// filled, too many digits, or a non-digit), and selects that box for correction.
bool frm_sabitler::sskNoGecerli()
{
    const core::SskNoGirisi giris = core::SskNoBirlestir(sskNoKutulari());
    if (giris.sorun == core::SskNoGirisi::Yok)
        return true;
    const int uzunluk = core::kSskNoParcalari[size_t(giris.parca)];
    const QString kutu = QStringLiteral("SSK NO'nun %1. kutusu (%2 hane)").arg(giris.parca + 1).arg(uzunluk);
    const QString neden = giris.sorun == core::SskNoGirisi::BosParca
                              ? kutu + QStringLiteral(" boş.\r\nSSK NO ya tümüyle boş bırakılmalı ya da yedi kutusunun hepsi "
                                                      "doldurulmalıdır.")
                          : giris.sorun == core::SskNoGirisi::Uzun
                              ? kutu + QStringLiteral(" %1 haneden uzun olamaz.").arg(uzunluk)
                              : kutu + QStringLiteral(" yalnız rakamlardan oluşmalıdır.");
    ui::MsgBox(neden + QStringLiteral("\r\nKayıt yapılmadı."), ui::vbExclamation, QStringLiteral("DİKKAT"));
    QLineEdit *box = txt[kSskNoIlkKutu + giris.parca];
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return false;
}

void frm_sabitler::XPButton1_Click()
{
    // A number the papers would misprint is not saved; the screen stays.
    if (!sskNoGecerli())
        return;
    // Kaydedildi is set before saving so the XPButton2_Click call after it closes without asking
    // again; the screen closes whether or not Kaydet wrote anything.
    Kaydedildi = true;
    Kaydet();
    XPButton2_Click();
}

void frm_sabitler::XPButton2_Click()
{
    // With unsaved edits, Yes goes through the save path, which validates and closes, and No
    // closes and drops the edits; a failed SSK check on the Yes path leaves the screen open.
    if (!Kaydedildi) {
        const int answer = ui::MsgBox(QStringLiteral("Yaptığınız değişiklikleri kaydetmemişsiniz.\nŞimdi kaydetmek istermisiniz ?"),
                                      ui::vbYesNo | ui::vbQuestion, QStringLiteral("Dikkat"));
        if (answer == ui::vbYes) {
            XPButton1_Click();
            return;
        }
    }
    closeScreen();
}

void frm_sabitler::XPButton3_Click()
{
    // Marked saved before anything else, so even a declined or refused deletion leaves Exit
    // closing without the unsaved prompt. The deletion needs the write right and two
    // confirmations, each defaulting to No.
    Kaydedildi = true;
    if (!core::CheckYazmaHakki())
        return;
    core::Trap(QStringLiteral("Sil"), [&] {
        // The institution number comes from the login data and is shown in the second
        // confirmation.
        const int no = core::data().AktifKurumNo;
        if (ui::MsgBox(QStringLiteral("SİLME işlemi ile varolan KURUM ve bu KURUM'a ait Personellerinizin TÜM DATA "
                                      "bilgileri silinecektir.\nİşleme devam etmek istiyor musunuz ?"),
                       ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("Dikkat"))
            != ui::vbYes)
            return;
        if (ui::MsgBox(QString::number(no) + QStringLiteral(". Kurum'a ait TÜM DATA bilgisi silinecektir.\n"
                                                            "SİLME İşleminden EMİN MİSİNİZ ?"),
                       ui::vbYesNo | ui::vbQuestion | ui::vbDefaultButton2, QStringLiteral("Dikkat"))
            != ui::vbYes)
            return;
        // KurumSil returns the files it could not remove; an empty list reports success, otherwise
        // the list is shown.
        const QStringList left = KurumSil(no);
        const QString restart = QStringLiteral("Program yeni kurum seçebilmeniz için sonlandırılacaktır. Tekrar programı çalıştırınız.");
        if (left.isEmpty()) {
            ui::MsgBox(QStringLiteral("Kayıt silme işlemi başarıyla tamamlanmıştır.\n") + restart, ui::vbInformation,
                       QStringLiteral("Korvan Vuridavuru"));
        } else {
            // Say what stayed on disk rather than claim success.
            ui::MsgBox(QStringLiteral("Kurum listeden çıkarıldı, ancak şu dosyalar silinemedi:\n") + left.join('\n')
                           + QStringLiteral("\n") + restart,
                       ui::vbExclamation, QStringLiteral("DİKKAT"));
        }
        // The program ends in both cases, so no screen keeps working on the deleted institution.
        core::ExitProgram();
    });
}

void frm_sabitler::closeScreen()
{
    // The child-form bookkeeping is released before close, which destroys the screen through
    // WA_DeleteOnClose.
    core::CloseChildForm();
    close();
}

} // namespace parameters
