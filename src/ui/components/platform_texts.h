#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace corvane::platform_text {

// A few of the program's texts state facts about the phone platform it was first written
// for (iOS, IOKit, the HID event system, sandboxed apps). On Linux those facts are false,
// so each such text has a Linux wording beside it in one table, and the wording of the
// active platform is shown. Both wordings are translatable (context "PlatformText").

// Whether the Linux wordings are in use; true on Linux unless set otherwise.
bool linuxWording();
void setLinuxWording(bool on);

// The translated text of a table entry by its id; empty for an unknown id.
QString text(const QString& id);
// The text of an entry as true while the background recorder runs (`recordsInBackground`):
// the entry "<id>.recorder" when there is one, else the entry itself. The texts that speak
// of gaps and of keeping the window open have such a variant.
QString textWhileRecording(const QString& id, bool recordsInBackground);
// The phone wording of an entry; empty for an unknown id.
QString phoneWording(const QString& id);
// A text that may be the phone wording of an entry, in the active platform's wording
// (translated); any other text comes back as it is.
QString adapt(const QString& phoneText);
// Every id in the table.
QStringList ids();

} // namespace corvane::platform_text
