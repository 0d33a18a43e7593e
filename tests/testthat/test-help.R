# The installed help pages: found under their own names, and readable as
# plain text, the form that ?topic shows in a terminal.

pages <- tools::Rd_db("qorva")

rd_tags <- function(rd, tag) {
  found <- list()
  walk <- function(x) {
    if (identical(attr(x, "Rd_tag"), tag)) found[[length(found) + 1L]] <<- x
    if (is.list(x)) for (e in x) walk(e)
  }
  walk(rd)
  found
}

test_that("every page is found under its name and every alias", {
  expect_gte(length(pages), 8L)
  for (file in names(pages)) {
    rd <- pages[[file]]
    name <- as.character(rd_tags(rd, "\\name")[[1L]])
    aliases <- vapply(rd_tags(rd, "\\alias"), function(a) as.character(a), "")
    expect_true(name %in% aliases, info = file)
    for (topic in aliases) expect_length(help(topic, package = "qorva"), 1L)
  }
})

test_that("the text form of every page shows no markup", {
  for (file in names(pages)) {
    rd <- pages[[file]]
    # Each formula has a plain-text form of its own.
    for (tag in c("\\eqn", "\\deqn")) for (e in rd_tags(rd, tag))
      expect_length(e, 2L)
    out <- tempfile()
    tools::Rd2txt(rd, out = out, options = list(underline_titles = FALSE))
    text <- readLines(out, encoding = "UTF-8")
    expect_identical(grep("\\\\|[_^]\\{", text, value = TRUE), character(0), info = file)
  }
})
