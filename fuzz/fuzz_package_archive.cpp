// The package archive "/data.tkp": its header and entry table, then every member it lists, read
// to the end through the reader chain's first reader.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "TKPReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setUp();
    fuzz::writeContent("/data.tkp", data, size);
    fuzz::run([] {
        TK::TKPReader reader;
        const TK::TKPHashTable* table = reader.getTable();
        if (!table)
            return;
        std::vector<char> buffer(4096);
        for (uint32_t i = 0; i < table->getCapacity(); ++i) {
            const TK::TableEntry& entry = table->entries()[i];
            std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
            if (name.empty())
                continue;
            std::unique_ptr<TK::File> file(reader.open(name));
            if (!file)
                continue;
            while (file->read(buffer.data(), static_cast<int>(buffer.size())) > 0) {
            }
        }
    });
    return 0;
}
