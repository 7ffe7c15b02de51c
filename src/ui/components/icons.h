#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <optional>

namespace corvane {

// The program names its icons by symbol name ("bolt.fill", "thermometer.medium", …) and
// draws them from the Material Icons font. One table maps every name to its glyph.
namespace icons {

// Where Debian's fonts-material-design-icons-iconfont puts the font.
inline constexpr const char* fontPath =
    "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf";

// The glyph's code point for a symbol name, if the table has one.
std::optional<char32_t> codepoint(const QString& name);
// Every symbol name in the table.
QStringList names();
// Loads the font once into the application's font database and returns its family
// ("Material Icons"); the family name also when the font is installed system-wide only.
QString loadFont();

} // namespace icons

// The table as QML sees it: Icons.glyph("bolt.fill") is the text to draw in Icons.family.
class Icons : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString family READ family CONSTANT)
public:
    explicit Icons(QObject* parent = nullptr);
    QString family() const { return m_family; }
    // The glyph as a one-character text; empty for a name the table does not know.
    Q_INVOKABLE QString glyph(const QString& name) const;

private:
    QString m_family;
};

} // namespace corvane
