// SPDX-License-Identifier: GPL-3.0-or-later
// The toolkit layer's platform answers on Linux (platform.h).
#include <QLibraryInfo>

#include "platform.h"

namespace mervolt::main::platform {

QStringView FileNameOf(QStringView path) { return path.mid(path.lastIndexOf(u'/') + 1); }

QString QtTranslationsFolder() { return QLibraryInfo::path(QLibraryInfo::TranslationsPath); }

QString FamilyOf(Face face)
{
    switch (face) {
    case Face::Window:
        return QStringLiteral("Carlito");
    case Face::Small:
        return QStringLiteral("Liberation Sans");
    }
    return {};
}

QStringList StyleNames() { return {QStringLiteral("Windows")}; }

void ForwardLocaleChanges() {}

}  // namespace mervolt::main::platform
