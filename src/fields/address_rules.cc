#include "fields/address_rules.h"

#include "core/text_ops.h"
#include "fields/rule_fields.h"

namespace ferrule {

namespace {

constexpr int kAreaCodeTail = 4;  // the area code as the address printed it

// Each pass takes one period away, so the loop ends.
std::string ClearPeriods(std::string address) {
  for (size_t dot = address.find('.'); dot != std::string::npos; dot = address.find('.')) {
    size_t before_space = address.find(". ");
    if (before_space != std::string::npos) {
      address.erase(before_space, 1);
    } else {
      address[dot] = ' ';
    }
  }
  return address;
}

}  // namespace

void RemoveAddressAreaCode(RuleRecord& rec) {
  if (!rec.record.area_code) return;
  std::string address = RoleValue(rec, kStrAdr);
  long long keep = static_cast<long long>(address.size()) - kAreaCodeTail;
  SetRoleValue(rec, kStrAdr, Trim(SubText(address, 1, keep)));
}

void GenerateCustomerId(RuleRecord& rec) {
  // Most addresses hold no period: they are read where they are.
  std::string cleared;
  std::string_view address = RoleValue(rec, kStrAdr);
  if (Contains(address, ".")) {
    cleared = ClearPeriods(std::string(address));
    SetRoleValue(rec, kStrAdr, cleared);
    address = cleared;
  }

  size_t space = address.find(' ');
  long long street = space == std::string::npos ? 1 : static_cast<long long>(space) + 2;
  std::string id(SubTextView(RoleValue(rec, kLname), 1, 3));
  id += SubTextView(address, street, 5);
  id += SubTextView(address, 1, 2);
  UpperCaseInPlace(id);
  // A post office box gives "BOXP" (BOX and the P of P O BOX): the box
  // number serves in place of the address's first letters.
  if (Contains(id, "BOXP")) {
    long long len = static_cast<long long>(address.size());
    id = SubText(id, 1, 8) + SubText(address, len - 2, 2);
  }
  SetRoleValue(rec, kCusid, id);
}

}  // namespace ferrule
