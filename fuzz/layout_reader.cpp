// Feeds arbitrary bytes to the layout reader: it must either give a layout that writes and
// reads back equal, or throw LayoutError; never crash or hang.
#include "platform/report/layout.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace omra::report;
    const QByteArray xml(reinterpret_cast<const char *>(data), qsizetype(size));
    try {
        const Layout l = Layout::fromXml(xml, QStringLiteral("fuzz.xml"));
        const Layout back = Layout::fromXml(l.toXml(), QStringLiteral("fuzz2.xml"));
        if (!(back == l))
            std::abort();
    } catch (const LayoutError &) {
    }
    return 0;
}
