// Compiled into every program that links corvane_ui: pulls the QML module's static plugin
// (and with it the registration of the Corvane types) into the program.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(CorvanePlugin)
