// How a failed file operation is told to the user: the reason the operating system gives, in
// Slovak, and the user's file in place of a temporary file of the program that stands for it.
#pragma once

#include <QString>

class QFileDevice;

namespace omra {

// The reason behind an error number of the operating system (errno), in Slovak; never the
// system's own English text.
QString systemReason(int errnum);

// The file a user knows for `path`: a temporary file written beside a table or a copy
// (".omra2026.dbf.new1234", ".omra2026.dbf.tmp1234", ".new1234_omra2026.dbf", ".rebuild_nast2026.dbf")
// is named by the file it becomes; any other path is returned as it is.
QString userFileName(const QString &path);

// "Súbor {file} {what}: {reason}", e.g. fileFailure(tmp, u"sa nedá zapísať", ENOSPC), naming the
// user's file for a temporary one.
QString fileFailure(const QString &path, const QString &what, int errnum);

// The reason a QFile operation failed, in Slovak: the system's error number where the failed
// call left one (read it right after the call), else the kind of failure Qt reports.
QString fileDeviceReason(const QFileDevice &file, int errnum);

} // namespace omra
