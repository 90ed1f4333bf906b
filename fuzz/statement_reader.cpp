// Feeds arbitrary bytes to the bank statement reader: it must give a statement or a Slovak
// refusal, never crash, hang or run out of memory, whatever the nesting.
#include "bank/camt.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    const omra::bank::ReadResult r = omra::bank::readCamt053(xml);
    if (r.statement.has_value() == !r.error.isEmpty())
        std::abort();
    return 0;
}
