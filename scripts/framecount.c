/* framecount: a qemu 7.2 user-mode plugin (plugin API version 1) that counts the guest
 * instructions a run executes, split into regions, and counts calls of chosen functions.
 * scripts/count-frame.py builds it, writes its marks file and reads what it reports.
 *
 * The marks file (marks=FILE) has one mark a line, "ADDRESS KIND NUMBER" (address in hex):
 *   e N  entry of a function of region N: the thread's instructions count to N from here
 *   r N  return address of a call of a function of region N: back to the region the
 *        call was made from
 *   c N  entry of counted function N: one call more, in the thread's current region
 * Each thread keeps the entries it is inside on a stack, so regions nest; an entry left
 * without its return (a tail call, a call through a pointer) is dropped from the stack
 * when a return of an entry below it comes. Every thread starts in region 0. At the
 * guest's exit it writes to out=FILE:
 *   insns THREAD REGION COUNT
 *   calls THREAD FUNCTION REGION COUNT
 * Debian 12's qemu-user loads plugins but ships no plugin headers: the few declarations
 * needed are below.
 * Build: gcc -shared -fPIC -O2 -o framecount.so framecount.c */
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef uint64_t qemu_plugin_id_t;
struct qemu_plugin_tb;
struct qemu_plugin_insn;
struct qemu_info_t;
enum qemu_plugin_cb_flags { QEMU_PLUGIN_CB_NO_REGS, QEMU_PLUGIN_CB_R_REGS, QEMU_PLUGIN_CB_RW_REGS };
typedef void (*tb_trans_cb_t)(qemu_plugin_id_t, struct qemu_plugin_tb *);
typedef void (*udata_cb_t)(qemu_plugin_id_t, void *);
typedef void (*vcpu_udata_cb_t)(unsigned int, void *);
typedef void (*vcpu_syscall_cb_t)(qemu_plugin_id_t, unsigned int, int64_t, uint64_t, uint64_t,
                                  uint64_t, uint64_t, uint64_t, uint64_t, uint64_t, uint64_t);
void qemu_plugin_register_vcpu_tb_trans_cb(qemu_plugin_id_t, tb_trans_cb_t);
size_t qemu_plugin_tb_n_insns(const struct qemu_plugin_tb *);
struct qemu_plugin_insn *qemu_plugin_tb_get_insn(const struct qemu_plugin_tb *, size_t);
uint64_t qemu_plugin_insn_vaddr(const struct qemu_plugin_insn *);
void qemu_plugin_register_vcpu_tb_exec_cb(struct qemu_plugin_tb *, vcpu_udata_cb_t,
                                          enum qemu_plugin_cb_flags, void *);
void qemu_plugin_register_vcpu_insn_exec_cb(struct qemu_plugin_insn *, vcpu_udata_cb_t,
                                            enum qemu_plugin_cb_flags, void *);
void qemu_plugin_register_atexit_cb(qemu_plugin_id_t, udata_cb_t, void *);
void qemu_plugin_register_vcpu_syscall_cb(qemu_plugin_id_t, vcpu_syscall_cb_t);
__attribute__((visibility("default"))) int qemu_plugin_version = 1;

enum { kThreads = 64, kRegions = 16, kCounted = 256, kDepth = 64 };

struct Mark {
  uint64_t address;
  char kind;
  int number;
};
static struct Mark *marks;
static size_t mark_count;

/* What runs at a mark, or at the start of a block before its first mark: the mark (none
 * for a block's start) and the instructions from there to the next mark or the block's end. */
struct Step {
  const struct Mark *mark;
  uint64_t insns;
};

/* Each thread touches only its own row: threads run in parallel under qemu-user. */
static int region[kThreads];
struct Entered {
  int region, from;
};
static struct Entered stack[kThreads][kDepth];
static int depth[kThreads];
static uint64_t insns[kThreads][kRegions];
static uint64_t calls[kThreads][kCounted][kRegions];

static int by_address(const void *a, const void *b) {
  const struct Mark *x = a, *y = b;
  return x->address < y->address ? -1 : x->address > y->address;
}

static const struct Mark *find(uint64_t address) {
  struct Mark key = {address, 0, 0};
  return bsearch(&key, marks, mark_count, sizeof key, by_address);
}

static void run_step(unsigned int thread, void *data) {
  const struct Step *step = data;
  if (thread >= kThreads) thread = kThreads - 1;
  if (step->mark) {
    const struct Mark *m = step->mark;
    struct Entered *entered = stack[thread];
    int *d = &depth[thread];
    if (m->kind == 'c') {
      ++calls[thread][m->number][region[thread]];
    } else if (m->kind == 'e') {
      if (*d == kDepth) {  /* the oldest goes */
        memmove(entered, entered + 1, (kDepth - 1) * sizeof *entered);
        --*d;
      }
      entered[*d].region = m->number;
      entered[*d].from = region[thread];
      ++*d;
      region[thread] = m->number;
    } else {
      int i = *d - 1;
      while (i >= 0 && entered[i].region != m->number) --i;
      if (i >= 0) {
        region[thread] = entered[i].from;
        *d = i;
      }
    }
  }
  insns[thread][region[thread]] += step->insns;
}

static struct Step *new_step(const struct Mark *mark) {
  struct Step *step = calloc(1, sizeof *step);
  step->mark = mark;
  return step;
}

static void translate(qemu_plugin_id_t id, struct qemu_plugin_tb *tb) {
  (void)id;
  size_t n = qemu_plugin_tb_n_insns(tb);
  struct Step *step = new_step(NULL);
  qemu_plugin_register_vcpu_tb_exec_cb(tb, run_step, QEMU_PLUGIN_CB_NO_REGS, step);
  for (size_t i = 0; i < n; ++i) {
    struct qemu_plugin_insn *insn = qemu_plugin_tb_get_insn(tb, i);
    const struct Mark *mark = find(qemu_plugin_insn_vaddr(insn));
    if (mark) {
      step = new_step(mark);
      qemu_plugin_register_vcpu_insn_exec_cb(insn, run_step, QEMU_PLUGIN_CB_NO_REGS, step);
    }
    ++step->insns;
  }
}

static int said;
static const char *out_path;
static void say(void) {
  if (said) return;
  said = 1;
  FILE *f = out_path ? fopen(out_path, "w") : stderr;
  if (!f) return;
  for (int t = 0; t < kThreads; ++t)
    for (int r = 0; r < kRegions; ++r)
      if (insns[t][r]) fprintf(f, "insns %d %d %llu\n", t, r, (unsigned long long)insns[t][r]);
  for (int t = 0; t < kThreads; ++t)
    for (int c = 0; c < kCounted; ++c)
      for (int r = 0; r < kRegions; ++r)
        if (calls[t][c][r])
          fprintf(f, "calls %d %d %d %llu\n", t, c, r, (unsigned long long)calls[t][c][r]);
  if (f != stderr) fclose(f);
}

static void at_exit(qemu_plugin_id_t id, void *u) { (void)id; (void)u; say(); }
/* A guest whose threads are still alive when it ends gets no exit callback from qemu 7.2:
 * report at its exit_group call instead (MIPS o32 system call 4246). */
static void on_syscall(qemu_plugin_id_t id, unsigned int vcpu, int64_t num, uint64_t a1,
                       uint64_t a2, uint64_t a3, uint64_t a4, uint64_t a5, uint64_t a6,
                       uint64_t a7, uint64_t a8) {
  (void)id; (void)vcpu; (void)a1; (void)a2; (void)a3; (void)a4; (void)a5; (void)a6; (void)a7; (void)a8;
  if (num == 4246) say();
}

static int read_marks(const char *path) {
  FILE *f = fopen(path, "r");
  if (!f) return -1;
  size_t capacity = 0;
  unsigned long long address;
  char kind;
  int number;
  while (fscanf(f, "%llx %c %d", &address, &kind, &number) == 3) {
    if (number < 0 || number >= (kind == 'c' ? kCounted : kRegions)) continue;
    if (mark_count == capacity) {
      capacity = capacity ? 2 * capacity : 256;
      marks = realloc(marks, capacity * sizeof *marks);
    }
    marks[mark_count].address = address;
    marks[mark_count].kind = kind;
    marks[mark_count].number = number;
    ++mark_count;
  }
  fclose(f);
  qsort(marks, mark_count, sizeof *marks, by_address);
  return 0;
}

__attribute__((visibility("default")))
int qemu_plugin_install(qemu_plugin_id_t id, const struct qemu_info_t *info, int argc, char **argv) {
  (void)info;
  for (int i = 0; i < argc; i++) {
    if (!strncmp(argv[i], "out=", 4)) out_path = strdup(argv[i] + 4);
    if (!strncmp(argv[i], "marks=", 6) && read_marks(argv[i] + 6) != 0) return -1;
  }
  qemu_plugin_register_vcpu_tb_trans_cb(id, translate);
  qemu_plugin_register_atexit_cb(id, at_exit, NULL);
  qemu_plugin_register_vcpu_syscall_cb(id, on_syscall);
  return 0;
}
