/*
 * Builds the store with its page stack, turning a failure to get that memory into the fatal
 * report.
 */
#include "dupdb/store/store.h"

#include <new>
#include <stdexcept>

#include "dupdb/store/page_stack.h"
#include "dupdb/store/store_error.h"
#include "dupdb/store/store_status.h"

namespace ferrule {

Store::Store(Platform& h, size_t page_stack_size) : host(h) {
  try {
    pages = std::make_unique<PageStack>(page_stack_size);
  } catch (const std::bad_alloc&) {
    status = Status(kStatusNoPageStack);
  } catch (const std::length_error&) {
    status = Status(kStatusNoPageStack);
  }
  if (!status.ok()) ReportFatal(*this, "", 0);
}

// Defined here because unique_ptr's deleter needs the complete PageStack, which store.h only
// declares.
Store::~Store() = default;

}  // namespace ferrule
