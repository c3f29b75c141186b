/*
 * Starts the application, shows the main form and runs the event loop.
 */
#include "app/ui/error_report.h"
#include "app/ui/quorvel_form.h"

int main(int argc, char** argv) {
  quorvel::ui::QuorvelApplication app(argc, argv);
  quorvel::ui::TQuorvelForm form;
  form.show();
  return app.exec();
}
