#pragma once
// A program folder with the database templates and institution 1 active,
// its Personel.mdb made from the template, and a printer. The module values are put back
// afterwards.
#include "institution_db.h"
#include "testenv.h"

#include "core/model/database.h"
#include "core/model/startup_values.h"
#include "platform/report/page_model.h"
#include "platform/report/report.h"

#include <QDir>
#include <QFile>
#include <QVariantList>

#include <optional>

struct RaporFixture {
    explicit RaporFixture(testing::TestEnv &env, const QString &today = QStringLiteral("15.12.2009"))
    {
        core::resetStartupValues();
        core::resetDataValues();
        platform::report::Printer::setAvailabilityProbe([] { return true; });
        env.setEnv("PERSONEL_TODAY", today);
        core::startup().AppDir = env.appDir();
        env.installTemplates();
        testing::addInstitution(1);
        core::data().AktifKurumNo = 1;
    }
    ~RaporFixture()
    {
        platform::report::Printer::setAvailabilityProbe({});
        core::resetDataValues();
        core::resetStartupValues();
    }
    RaporFixture(const RaporFixture &) = delete;
    RaporFixture &operator=(const RaporFixture &) = delete;

    static void exec(const QString &sql, const QVariantList &params = {})
    {
        core::Database db = core::openDatabase(core::dbPersonel, 0);
        db.execute(sql, params);
    }
    // The employer row every paper reads.
    static void firma(const QString &sskNo)
    {
        exec("UPDATE Firma SET sskNo = ?, isyeriAdi = ?, isverenAdSoyad = ?, isyeriUnvani = ?, caddeSokak = ?, "
             "binaNO = ?, semtMevki = ?, bucakKoy = ?, ilceAdi = ?, ilAdi = ?, pstaKodu = ?",
             {sskNo, "Demir Tekstil", "Ahmet Demir", "Demir Ltd.", "Atatürk Cad.", "12", "Merkez", "Köy", "Çankaya",
              "Ankara", "06100"});
    }
};

// The first element an item drew on the page, whatever its kind.
inline std::optional<platform::report::PageElement> element(const platform::report::Page &page, const QString &name)
{
    for (const platform::report::PageElement &e : page.elements)
        if (e.name().compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return std::nullopt;
}

// Whether the check box of that name is drawn ticked.
inline bool ticked(const platform::report::Page &page, const QString &name)
{
    const std::optional<platform::report::PageElement> e = element(page, name);
    return e && e->kind == platform::report::PageElement::CheckBox && e->checked();
}
