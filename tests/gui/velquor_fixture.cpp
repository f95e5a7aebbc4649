/*
 * Lets tests choose the language id that the program's language query returns.
 */
#include "velquor_fixture.h"

namespace velquortest {
namespace {
uint16_t language = 0x0409;
uint16_t testLanguage() { return language; }
}  // namespace

void setLanguage(uint16_t languageId) {
    language = languageId;
    velquor::setLanguageQuery(&testLanguage);
}

}  // namespace velquortest
