/*
 * Makes the relative's paper by reshaping the insured's paper after the base constructor has built
 * it. Items are found by name and then retitled, moved or hidden, and a validity date, patient
 * check boxes and a second address block are added. A run follows the base class; only etiketMetni
 * and BaslikDoldur differ, and BaslikDoldur copies values that the base fill has just written.
 */
#include "sgk_documents/reports/ar_vizitePersonel2.h"

#include "sgk_documents/model/vizite.h"
#include "sgk_documents/reports/sgk_form.h"

namespace sgk_documents {

using platform::report::Item;
using platform::report::Section;

QString viziteGecerlilikTarihi(const QString &belgeTarihi)
{
    // QDate::addMonths keeps the day of the month or clamps it to the month's last day.
    return viziteBelgeTarihi(belgeTarihi).addMonths(6).toString(QStringLiteral("dd.MM.yyyy"));
}

ar_vizitePersonel2::ar_vizitePersonel2(QObject *parent) : ar_vizitePersonel(parent)
{
    Name = QStringLiteral("ar_vizitePersonel2");
    Section &h = pageHeader();
    auto item = [&h](const QString &name) -> Item & { return h.item(name); };
    item(QStringLiteral("Label68")).setText(QStringLiteral("Ek-5"));
    item(QStringLiteral("Label66"))
        .setText(QStringLiteral("(Sigortalının Eşi ve Geçindirmekle Yükümlü Olduğu Çocuklarına Ait)"));

    // The validity date on the line below the document date.
    Item &belge = item(QStringLiteral("Label67"));
    // Moving these from 1000 up to 950 makes room for the validity line at 1175, which ends at
    // 1400, above block A's heading at 1440.
    belge.geometry.moveTop(950);
    item(QStringLiteral("Field43")).geometry.moveTop(950);
    etiket(h, QStringLiteral("Label69"), belge.geometry.left(), 1175, belge.geometry.width(), 225,
           QStringLiteral("Belgenin Geçerli Olduğu Tarih : "), 7, true);
    // Read after the move, so Field44 lines up under Field43.
    const QRect tarih = item(QStringLiteral("Field43")).geometry;
    alan(h, QStringLiteral("Field44"), tarih.left(), 1175, tarih.width(), 225);

    // Block B: the patient in the value column, the insured's address in the right column.
    item(QStringLiteral("Label21")).setText(QStringLiteral("B - HASTANIN"));
    const QStringList basliklar{QStringLiteral("Sigortalıya Yakınlığı"), QStringLiteral("TC Kimlik No"),
                                QStringLiteral("Adı ve Soyadı"),         QStringLiteral("Cinsiyeti"),
                                QStringLiteral("Uyruğu"),                QStringLiteral("Doğum Yeri / Tarihi"),
                                QString()};
    // deger is block A's value column (3400, 3200 wide) and sag is its right column (6700, 4300
    // wide).
    const QRect deger = item(QStringLiteral("Field1")).geometry;
    const QRect sag = item(QStringLiteral("Field11")).geometry;
    for (int i = 0; i < 7; ++i) {
        item(QStringLiteral("Label%1").arg(22 + i)).setText(basliklar[i]);
        // A box of the relative's values: drawn as a field, smaller when long.
        Item &kutu = item(QStringLiteral("Label%1").arg(30 + i));
        // As a field, the cell is shrunk by the final shrinkFieldsToFit when the relative's data
        // is long.
        kutu.kind = Item::Field;
        kutu.setText(QString());
        kutu.geometry.setLeft(deger.left());
        kutu.geometry.setWidth(deger.width());
        // QRect::bottom() is top + height - 1, hence the + 1 so that the divider reaches the row's
        // lower edge.
        h.addLine(QStringLiteral("linB%1").arg(i), sag.left() - 100, kutu.geometry.top(), sag.left() - 100,
                  kutu.geometry.bottom() + 1);
    }
    // sira 0 puts a box at left + 60 and sira 1 at left + 1500.
    auto tikKutusu = [&h](const QString &name, const QString &caption, const QRect &yer, int sira) {
        h.addCheckBox(name, yer.left() + 60 + sira * 1440, yer.top() + 15, 1200, 200, caption);
    };
    const QRect yakinlik = item(QStringLiteral("Label30")).geometry;
    tikKutusu(QStringLiteral("chkES"), QStringLiteral("EŞ"), yakinlik, 0);
    tikKutusu(QStringLiteral("chkCOCUK"), QStringLiteral("ÇOCUK"), yakinlik, 1);
    const QRect cinsiyet = item(QStringLiteral("Label33")).geometry;
    tikKutusu(QStringLiteral("chkerkek2"), QStringLiteral("ERKEK"), cinsiyet, 0);
    tikKutusu(QStringLiteral("chkWoman2"), QStringLiteral("KADIN"), cinsiyet, 1);

    const int ustB = yakinlik.top();
    const int satir = yakinlik.height();
    // The row boxes stop at the right column: its address spans two rows.
    for (int i = 0; i < 7; ++i)
        item(QStringLiteral("shpB%1").arg(i)).geometry.setRight(sag.left() - 101);
    // 11000 - 6700 + 100 = 4400 wide and seven rows high: one frame for the whole right column.
    h.addBox(QStringLiteral("shpBSag"), sag.left() - 100, ustB, kGenislik - sag.left() + 100, 7 * satir);
    const int yarim = sag.width() / 2;
    etiket(h, QStringLiteral("Label61"), sag.left(), ustB, sag.width(), satir, QStringLiteral("İkametgah Adresi"), 6);
    alan(h, QStringLiteral("Field39"), sag.left(), ustB + satir, sag.width(), 2 * satir);
    etiket(h, QStringLiteral("Label62"), sag.left(), ustB + 3 * satir, sag.width(), satir, QStringLiteral("Posta Kodu"), 6);
    alan(h, QStringLiteral("Field40"), sag.left(), ustB + 4 * satir, sag.width(), satir);
    etiket(h, QStringLiteral("Label63"), sag.left(), ustB + 5 * satir, yarim, satir, QStringLiteral("Cep Telefonu"), 6);
    etiket(h, QStringLiteral("Label64"), sag.left() + yarim, ustB + 5 * satir, yarim, satir,
           QStringLiteral("Ev Telefonu"), 6);
    alan(h, QStringLiteral("Field41"), sag.left(), ustB + 6 * satir, yarim, satir);
    alan(h, QStringLiteral("Field42"), sag.left() + yarim, ustB + 6 * satir, yarim, satir);

    // Block C: year, month and days in three equal columns; the earnings columns stay, hidden.
    Section &d = detail();
    const int ucte = kGenislik / 3;
    for (int i = 0; i < 7; ++i) {
        const bool gorunur = i < 3;
        const int sol = i * ucte;
        // ucte is 3666; the third column takes the rest, 11000 - 7332 = 3668, so the three columns
        // fill the line exactly.
        const int gen = i == 2 ? kGenislik - 2 * ucte : ucte;
        for (Item *it : {&h.item(QStringLiteral("shpSutun%1").arg(i + 1)), &h.item(QStringLiteral("Label%1").arg(39 + i)),
                         &d.item(QStringLiteral("shpField%1").arg(15 + i)), &d.item(QStringLiteral("Field%1").arg(15 + i))}) {
            it->visible = gorunur;
            if (gorunur) {
                // Keeps each item's inset from its base column. Label40 sits at 639 + 15, so kenar
                // is 15 and it moves to 3666 + 15 with a width of 3666 - 30. This holds only while
                // the items still have the base constructor's geometry.
                const int kenar = it->kind == Item::Box ? 0 : (it->geometry.left() - sutunSolu(i));
                it->geometry.moveLeft(sol + kenar);
                it->geometry.setWidth(gen - 2 * kenar);
            }
        }
    }

    pageFooter()
        .item(QStringLiteral("Label59"))
        .setText(QStringLiteral("Yukarıdaki bilgilerin yanlış olması sebebiyle, sigortalının eşi ve geçindirmekle "
                                "yükümlü olduğu çocuklarına, Kurumca yersiz olarak yapılan her türlü masrafı ödemeyi "
                                "kabul ederim."));
    // A long value is drawn smaller, never cut.
    shrinkFieldsToFit();
}

QString ar_vizitePersonel2::etiketMetni() const { return QStringLiteral("PERSONEL YAKINI VİZİTE KAĞIDI"); }

void ar_vizitePersonel2::BaslikDoldur()
{
    Section &h = pageHeader();
    // The base fill empties only fields 1 to 38, so the four added address fields are emptied
    // here.
    alanlariBosalt(h, 39, 42);
    ar_vizitePersonel::BaslikDoldur();
    auto yaz = [&h](const QString &name, const QString &text) { h.item(name).setText(text); };
    yaz(QStringLiteral("Field44"), QString());
    // It must follow the base fill, which put the document date into Field43.
    yaz(QStringLiteral("Field44"), viziteGecerlilikTarihi(h.item(QStringLiteral("Field43")).text));
    for (int i = 0; i < 4; ++i)
        yaz(QStringLiteral("Field%1").arg(39 + i), h.item(QStringLiteral("Field%1").arg(10 + i)).text);
    // Label30 and Label33 carry check boxes, so the five panel boxes go into the other rows.
    yaz(QStringLiteral("Label31"), girdi.yakin[0]);
    yaz(QStringLiteral("Label32"), girdi.yakin[1]);
    yaz(QStringLiteral("Label34"), girdi.yakin[2]);
    yaz(QStringLiteral("Label35"), girdi.yakin[3] + QStringLiteral(" / ") + girdi.yakin[4]);
    h.item(QStringLiteral("chkerkek2")).checked = girdi.erkek;
    h.item(QStringLiteral("chkWoman2")).checked = !girdi.erkek;
    h.item(QStringLiteral("chkES")).checked = girdi.esi;
    h.item(QStringLiteral("chkCOCUK")).checked = !girdi.esi;
}

} // namespace sgk_documents
