#pragma once
// The online test, the news, the support label and the link menus of the
// main window, wired into the shell hooks.
namespace velmora {

class OnlineShell;
class TfHlavnyProgram;

OnlineShell *install_online_hooks(TfHlavnyProgram &window);

}  // namespace velmora
