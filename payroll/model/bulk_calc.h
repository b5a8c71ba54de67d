#pragma once
// The bulk calculation's run: institutions in order, each on one connection
// to its own database, a callback per person that loads, calculates and
// hands back the month to store. Each institution is read, calculated and
// written under one write lock, so that every month is worked out from what
// is stored when it is written; another copy's save waits for the commit.
// The persons and institutions passed over are collected for the end
// message. No widgets: the screen supplies the callbacks and shows the
// message.
#include "core/model/database.h"
#include "payroll/model/month_row.h"

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <functional>
#include <optional>

namespace payroll {

struct TopluKurum {
    int no = 0;
    QString ad;
};

// What one person's turn came to.
enum class TopluDurum {
    Kaydet,        // calculated: `satir` is stored
    GunUyusmuyor,  // the SGK days do not agree with the values
    UcretTipiYok,  // the card has no wage type
    Hesaplanamadi, // the card or month did not load, or the calculation did not complete
    DegerSigmiyor, // a value of the card or month that the calculation reads as a byte lies outside 0-255
};

// What the run's reading of the institution knew of a person's stored
// month, for his first turn.
struct OkunanAy {
    bool biliniyor = false;        // false: the write looks it up (a later turn of his number)
    std::optional<qint64> kayitNo; // the stored month's record number; none for no month
};

struct TopluKisiSonucu {
    TopluDurum durum = TopluDurum::Hesaplanamadi;
    QString adSoyad; // the name the lists show
    QString neden;   // why a Hesaplanamadi was not calculated, in the save's words
    PuantajSatiri satir;
    std::optional<QString> mesaj; // the ceiling's, shown once the saves before it are committed
    OkunanAy okunan;
    AyAnahtari ay; // the person's month, whose values a DegerSigmiyor names
};

// The persons and institutions of a run, in processing order.
struct TopluListeler {
    QStringList gunUyusmayan;
    QStringList ucretTipiYok;
    QStringList hesaplanamayan; // "name: why"
    QStringList kurumYok; // "number - name"
    // "number - name": the earlier program's file, not taken over yet; the
    // take-over would take it when the institution is chosen.
    QStringList eskiProgramin;
    // "number - name: why": the earlier program's file that a take-over
    // would refuse (cut, another program's, one value twice, a folder
    // that cannot be written).
    QStringList aktarilamayan;
    // "number - name: why": a file that cannot be opened for the run (not
    // brought to this version, read-only, damaged).
    QStringList acilamayan;
    int kaydedilen = 0;

    bool bos() const
    {
        return gunUyusmayan.isEmpty() && ucretTipiYok.isEmpty() && hesaplanamayan.isEmpty() && kurumYok.isEmpty()
            && eskiProgramin.isEmpty() && aktarilamayan.isEmpty() && acilamayan.isEmpty();
    }
};

// The end message of a run; empty when every list is empty. The sentence
// about the days comes only when someone's days did not agree; each other
// list follows under its own heading, one name a line.
QString topluSonMesaji(const TopluListeler &listeler);

// A run over institutions. `kisiSayisi` reads an institution on its open
// database, under the run's write lock, and gives the number of its
// persons; `kisi` does the person of that turn (1-based) from that reading.
// Either may throw: a failed institution list counts no persons, a failed
// person is listed as not calculated.
class TopluCalisma {
public:
    using KisiSayisi = std::function<int(core::Database &db, const TopluKurum &kurum)>;
    using Kisi = std::function<TopluKisiSonucu(core::Database &db, const TopluKurum &kurum, int sira)>;
    using Okuma = std::function<void(core::Database &db, const TopluKurum &kurum)>;

    TopluCalisma(KisiSayisi kisiSayisi, Kisi kisi);
    ~TopluCalisma();
    TopluCalisma(const TopluCalisma &) = delete;
    TopluCalisma &operator=(const TopluCalisma &) = delete;

    // Shows a person's message. A message costs no commit of its own: it
    // waits for the institution's commit and is shown right after it, so
    // that nothing waits on the write lock while the clerk reads and no
    // message comes before the month it is about is stored.
    void setMesajGosterici(std::function<void(const QString &mesaj)> goster) { m_goster = std::move(goster); }
    // Reads the institution's stored state again, keeping its persons: run
    // under a new write lock when the run had to let the lock go before the
    // institution's end (bekleyenleriYaz). Without it a commit before the
    // end leaves the rest of the institution to the lookups.
    void setYenidenOkuma(Okuma oku) { m_yenidenOku = std::move(oku); }
    // Called while the write lock is held, between the institution's
    // reading and its first save (tests).
    void setOkumaSonrasi(Okuma sonra) { m_okumaSonrasi = std::move(sonra); }

    // Runs over the institutions in order. An institution without its
    // database, or whose database is still the earlier program's file, is
    // listed and passed over (the file with what its take-over would do).
    // A save that fails rolls back its own person alone, who is then listed
    // as not calculated; so is a person with a value that does not fit,
    // followed by the fields and values. The write lock that cannot be had
    // throws, as does a failed commit (the institution's saves are lost).
    TopluListeler calistir(const QVector<TopluKurum> &kurumlar);

    // Commits the saves made so far, then shows the messages that waited
    // for them; the screen calls it before any other message box, so that
    // nothing waits on the write lock while the clerk reads. The next
    // person's turn takes the lock again and reads the institution anew.
    void bekleyenleriYaz();

    // Ends the run after the institution at hand: no other is read.
    void durdur() { m_durdur = true; }

private:
    void kaydet(const PuantajSatiri &satir, const OkunanAy &okunan);
    void kilitle(const TopluKurum &kurum);
    void commit();
    void mesajlariGoster();

    KisiSayisi m_kisiSayisi;
    Kisi m_kisi;
    Okuma m_yenidenOku;
    Okuma m_okumaSonrasi;
    core::Database *m_db = nullptr;
    AyYazici *m_yazici = nullptr;
    std::function<void(const QString &)> m_goster;
    QStringList m_mesajlar; // waiting for the next commit
    // The open transaction has held the write lock since the institution
    // was read: what the reading says of a stored month holds.
    bool m_okumaGecerli = false;
    bool m_durdur = false;
};

} // namespace payroll
