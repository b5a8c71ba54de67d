#pragma once
// The newest law-parameter set on the maker's server.
#include "parameters/model/law_parameters.h"

#include <optional>

namespace platform::net {
class RemoteDatabase;
}

namespace parameters {

// Reads the newest parameter row of the server and the brackets of exactly
// its validity date, all of them, ordered by upper limit (saving refuses
// more than kEnFazlaMatrah). None when the server holds no row. The connection must be open; failures are
// thrown on.
std::optional<KanunParametreSeti> UzakParametreSetiOku(platform::net::RemoteDatabase &server);

} // namespace parameters
