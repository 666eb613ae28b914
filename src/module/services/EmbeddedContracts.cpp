// The contract files as the library carries them.
#include "EmbeddedFiles.h"
#include "services/ContractModel.h"

namespace services {

// Keeps the table's order. fromRawData() does not copy, so each byte array points straight at the
// embedded data, which has to outlive it.
std::vector<std::pair<QString, QByteArray>> ContractModel::embeddedFiles() {
    std::vector<std::pair<QString, QByteArray>> result;
    for (std::size_t i = 0; i < embedded::fileCount; ++i) {
        const embedded::File& f = embedded::files[i];
        result.push_back({QString::fromLatin1(f.name),
                          QByteArray::fromRawData(reinterpret_cast<const char*>(f.data), qsizetype(f.size))});
    }
    return result;
}

} // namespace services
