{{SiteHeader Title='%(Title)'}}
<p>The text of the page.</p>
{{SiteFooter}}
