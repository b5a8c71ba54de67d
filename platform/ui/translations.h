#pragma once
// Qt's own texts in Turkish: the standard buttons of message boxes and button
// boxes ("Tamam", "Evet", "Hayır", "İptal"), the file dialogs and the context
// menus of text boxes.

namespace platform::ui {

// Installs Qt's Turkish translation (qtbase_tr.qm from Qt's translations
// folder) into the running application; a second call does nothing. False
// when the file is missing: Qt's texts then stay in English.
bool installQtTranslations();

} // namespace platform::ui
