/*
 * Holds the replaceable service pointer; while it is null, current() falls back to a static object
 * that refuses each request and leaves the expanded sequence untouched.
 */
#include "comm/WildcardDialogService.h"

namespace {

class UnconfirmedWildcards final : public WildcardDialogService
{
public:
    bool fillInWildcards(const ClSequence &, ClSequence &) override { return false; }
};

WildcardDialogService *installedService = nullptr;

} // namespace

WildcardDialogService &WildcardDialogService::current()
{
    static UnconfirmedWildcards unconfirmed;
    return installedService ? *installedService : unconfirmed;
}

void WildcardDialogService::install(WildcardDialogService *service)
{
    installedService = service;
}
