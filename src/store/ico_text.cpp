#include "store/ico_text.h"

namespace omra::store {

QString icoText(qint64 ico)
{
    return ico == 0 ? QString() : QString::number(ico).rightJustified(8, u'0');
}

} // namespace omra::store
