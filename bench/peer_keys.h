/* peer_keys.h: what the two store programs (peer_sqlite.c, peer_lmdb.c)
 * share: the keys file that gen_report writes (one line a record: customer
 * ID, VIN, deal number and name separated by '|'), read whole into memory,
 * and the stored record, laid out like the used-records database's: source
 * tag, customer ID, VIN, deal number and name at fixed places, 91 bytes. */
#ifndef FERRULE_BENCH_PEER_KEYS_H_
#define FERRULE_BENCH_PEER_KEYS_H_

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

enum { kPeerRecordSize = 91 };

struct PeerKey {
  const char* id;
  const char* vin;
  const char* deal;
  const char* name;
};

struct PeerKeys {
  char* text;
  struct PeerKey* keys;
  size_t count;
};

static void PeerFail(const char* what, const char* detail) {
  fprintf(stderr, "%s: %s\n", what, detail);
  exit(1);
}

/* Reads the keys file; the keys point into one buffer, each ended by NUL. */
static struct PeerKeys PeerReadKeys(const char* path) {
  struct PeerKeys k = {0, 0, 0};
  FILE* f = fopen(path, "rb");
  if (!f) PeerFail(path, "cannot open");
  fseek(f, 0, SEEK_END);
  long size = ftell(f);
  fseek(f, 0, SEEK_SET);
  k.text = malloc((size_t)size + 1);
  if (!k.text || fread(k.text, 1, (size_t)size, f) != (size_t)size) PeerFail(path, "cannot read");
  fclose(f);
  k.text[size] = '\0';
  size_t lines = 0;
  for (long i = 0; i < size; ++i) lines += k.text[i] == '\n';
  k.keys = calloc(lines + 1, sizeof *k.keys);
  char* p = k.text;
  while (*p) {
    char* end = strchr(p, '\n');
    if (!end) end = p + strlen(p);
    char* fields[4] = {p, "", "", ""};
    int n = 1;
    for (char* q = p; q < end; ++q) {
      if (*q == '|' && n < 4) {
        *q = '\0';
        fields[n++] = q + 1;
      } else if (*q == '\r') {
        *q = '\0';
      }
    }
    char* next = *end ? end + 1 : end;
    *end = '\0';
    struct PeerKey key = {fields[0], fields[1], fields[2], fields[3]};
    k.keys[k.count++] = key;
    p = next;
  }
  return k;
}

static void PeerPut(unsigned char* record, size_t at, size_t width, const char* text) {
  size_t n = strlen(text);
  memcpy(record + at, text, n < width ? n : width);
}

/* The stored record of record number `number` (counted from 1). */
static void PeerMakeRecord(unsigned char record[kPeerRecordSize], const struct PeerKey* key,
                           size_t number) {
  char tag[32];
  memset(record, ' ', kPeerRecordSize);
  snprintf(tag, sizeof tag, "BENCH Rec: %zu", number);
  PeerPut(record, 0, 20, tag);
  PeerPut(record, 20, 14, key->id);
  PeerPut(record, 34, 20, key->vin);
  PeerPut(record, 54, 12, key->deal);
  PeerPut(record, 66, 25, key->name);
}

#endif
