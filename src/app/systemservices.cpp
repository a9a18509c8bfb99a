/*
 * Bundles the held services into one Services value and gives prompts and file dialogs their
 * parent window.
 */
#include "app/systemservices.h"

namespace app
{

Services SystemServices::services()
{
    return {{m_prompts, m_reportingShell, m_fileSystem, *m_settings, m_dialogs}, m_archiverLocator};
}

void SystemServices::SetParentWidget(QWidget* window)
{
    m_prompts.SetParentWidget(window);
    m_fileDialogs.SetParentWidget(window);
}

} // namespace app
