#pragma once
// Collects the test classes of one test executable, so each folder's tests
// are plain files that register themselves and share one main().
#include <QObject>
#include <functional>
#include <vector>

namespace testing {

using TestFactory = std::function<QObject *()>;

inline std::vector<TestFactory> &registry()
{
    static std::vector<TestFactory> list;
    return list;
}

struct Registrar {
    explicit Registrar(TestFactory f) { registry().push_back(std::move(f)); }
};

} // namespace testing

#define PERSONEL_TEST(Class) \
    static ::testing::Registrar registrar_##Class([] { return static_cast<QObject *>(new Class); })
