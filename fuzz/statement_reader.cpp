// Feeds arbitrary bytes to the bank statement readers (camt.053 and MT940, told by the content):
// they must give statements or a Slovak refusal, never crash, hang or run out of memory,
// whatever the nesting.
#include "bank/camt.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    const omra::bank::ReadResult r = omra::bank::readStatementData(xml);
    if (r.statements.isEmpty() == r.error.isEmpty())
        std::abort();
    return 0;
}
