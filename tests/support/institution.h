#pragma once
// A fresh installation in the test's folder with institution 1 made from the
// templates.
#include "modelenv.h"

#include "core/model/database.h"
#include "core/model/startup_values.h"

namespace fixtures {

inline void yeniKurum(const testing::ModelEnv &env)
{
    core::resetStartupValues();
    core::resetDataValues();
    core::startup().AppDir = env.appDir();
    env.installTemplates();
    core::createKurumData(1);
}

} // namespace fixtures
